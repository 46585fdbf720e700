/*
 * Maps the outcome of a print job to at most one call of `notify`, with the text and colour that
 * `notices` holds for it.
 */
#include "members/PrintNotice.h"

namespace members {

void notifyPrintOutcome(core::Printer::Outcome outcome, const QString& why, const PrintNotices& notices,
                        const Notify& notify)
{
    switch (outcome) {
    case core::Printer::Outcome::Printed:
        notify(notices.printed, notices.printedColour);
        return;
    case core::Printer::Outcome::Failed:
        notify(notices.failedPrefix + why, notices.failedColour);
        return;
    // A cancelled print was the user's own choice, so nothing is shown.
    case core::Printer::Outcome::Cancelled:
        return;
    }
}

} // namespace members
