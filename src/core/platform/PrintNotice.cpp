/*
 * Turns the outcome of a print into at most one coloured message.
 */
#include "core/platform/PrintNotice.h"

namespace core {

// `notify` is called unchecked for Printed and Failed, so it must hold a function.
void notifyPrintOutcome(Printer::Outcome outcome, const QString& why, const PrintNotices& notices,
                        const PrintNotify& notify)
{
    switch (outcome) {
    case Printer::Outcome::Printed:
        notify(notices.printed, notices.printedColour);
        return;
    case Printer::Outcome::Failed:
        notify(notices.failedPrefix + why, notices.failedColour);
        return;
    case Printer::Outcome::Cancelled:
        return;
    }
}

} // namespace core
