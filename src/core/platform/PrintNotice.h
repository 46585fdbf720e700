#pragma once

#include "core/platform/Printer.h"

#include <QColor>
#include <QString>

#include <functional>

namespace core {

// What the user is told once a print dialog has closed: `printed` when the document went to the
// printer, `failedPrefix` followed by the reason when it could not; a cancelled dialog is no news.
struct PrintNotices {
    QString printed;
    QColor printedColour;
    QString failedPrefix;
    QColor failedColour;
};

using PrintNotify = std::function<void(const QString& message, const QColor& background)>;

void notifyPrintOutcome(Printer::Outcome outcome, const QString& why, const PrintNotices& notices,
                        const PrintNotify& notify);

} // namespace core
