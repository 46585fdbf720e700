#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace national {

// The card of a person of the national card lists: the round photo (or the person icon), the
// name in bold and the post in italics, each on at most two lines, then optional detail lines and
// an optional delete button.
struct MembreCardContent {
    QString name;
    QString post;
    std::optional<QUrl> photo;
    QList<QPair<QString, QString>> details; // icon, text: one line each
    bool deletable = false;
};

QWidget* membreCard(const MembreCardContent& content, QWidget* parent, QToolButton** deleteButton = nullptr);

// A record's id read as the Parts read them: a JSON integer as it is, a text holding a decimal
// integer, else none (with the Parts' diagnostic lines).
std::optional<qint64> membreId(const QJsonValue& value, const QString& missingLine,
                               const QJsonObject& object);

} // namespace national
