#pragma once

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

} // namespace national
