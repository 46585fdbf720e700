#pragma once

#include "shared/board/BoardMember.h"

#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace shared {

// What a board report says, worked out before anything is painted.
struct BoardReportContent {
    QString title; // "Liste des Membres du Comité - <église>"
    QList<BoardMember> membres;
    QList<QImage> photos; // one per member, in order; a null image draws the grey placeholder
    QString total;        // "Total: N membres"
};

BoardReportContent makeBoardReport(const std::optional<QString>& church, const QList<BoardMember>& membres,
                                   const QList<QImage>& photos);

// The A4 portrait report: title, the table of photos (40-pt circles), names and posts, the total.
core::pdf::Report buildBoardReport(const BoardReportContent& content);

// The photo of every member, fetched one after the other; a member without a photo, or whose photo
// cannot be had, gets a null image. `done` runs once while `context` lives.
void fetchBoardPhotos(const QList<BoardMember>& membres, QObject* context,
                      std::function<void(const QList<QImage>& photos)> done);

// Hands the report to the print dialog of the window of `anyWidget`; `done` runs once it has closed.
void printBoardReport(QWidget* anyWidget, const BoardReportContent& content, core::Printer::Done done);

} // namespace shared
