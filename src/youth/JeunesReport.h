#pragma once

#include "youth/Jeune.h"

#include "core/pdf/Report.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace youth {

// The printed youth register: "Liste des Jeunes YULMARO", the church, one row per filtered youth with
// its photo, the total, and "Page x / y" at the foot of every page.
class JeunesReport {
public:
    // The document of `rows`, with the photos found by the text form of their ID_JEUNE.
    static std::shared_ptr<core::pdf::Report> build(const QList<Jeune>& rows, int total,
                                                    const std::optional<QString>& church,
                                                    const QHash<QString, QImage>& photos);

    // "Liste_jeunes_YULMARO_2025-03-05.pdf"
    static QString jobName(const QDate& day);

    // Downloads the photos one after another, builds the document and hands it to the print dialog;
    // a failure of the hand-over shows "Échec de l'impression : …". `done` runs at the end, while
    // `page` lives.
    static void print(QWidget* page, const QList<Jeune>& rows, int total,
                      const std::optional<QString>& church, std::function<void()> done);
};

} // namespace youth
