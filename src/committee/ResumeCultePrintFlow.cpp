/*
 * Runs the printing of the summaries from start to outcome. start() raises the veil, turns its
 * arguments into report content and hands that to the printing call; the callback lowers the veil
 * and passes the resulting message to m_notify. setBusy() moves the flag and the veil together, so
 * one is not changed without the other.
 */
#include "committee/ResumeCultePrintFlow.h"

#include "committee/ResumeCulteLook.h"
#include "committee/ResumeCulteReport.h"

#include "core/platform/PrintNotice.h"
#include "core/ui/BusyOverlay.h"

#include <QPointer>
#include <QWidget>

namespace committee {

namespace {

// The black veil over the whole page while a report is made, an amber ring on it.
core::ui::BusyOverlayLook veilLook()
{
    core::ui::BusyOverlayLook look;
    look.ring = core::theme::kAmber;
    return look;
}

} // namespace

ResumeCultePrintFlow::ResumeCultePrintFlow(QWidget* page, Notify notify)
    : QObject(page), m_page(page), m_overlay(new core::ui::BusyOverlay(veilLook(), page)),
      m_notify(std::move(notify))
{
}

void ResumeCultePrintFlow::start(const std::optional<QString>& nomEglise,
                                 const std::optional<QDate>& startDate, const std::optional<QDate>& endDate,
                                 const QList<ResumeCulte>& resumes)
{
    if (m_busy)
        return;
    // Set before the print call, so that a second start() arriving before the callback returns at
    // the check above.
    setBusy(true);
    const ResumeReportContent content =
        makeResumeReport(nomEglise, startDate, endDate, resumes, QDate::currentDate());
    // The flow is a child of the page and dies with it; the guarded pointer then reads null and
    // the callback leaves at once.
    QPointer<ResumeCultePrintFlow> self(this);
    printResumeReport(m_page, content, [self](core::Printer::Outcome outcome, const QString& why) {
        if (!self)
            return;
        self->setBusy(false);
        // The printed message is left empty and the lambda below drops empty messages.
        static const core::PrintNotices notices{
            .printed = QString(),
            .printedColour = core::theme::kGreen,
            .failedPrefix = QStringLiteral("Erreur lors de l'impression du rapport : "),
            .failedColour = core::theme::kRedBright,
        };
        core::notifyPrintOutcome(outcome, why, notices, [self](const QString& message, const QColor& colour) {
            if (!message.isEmpty())
                self->m_notify(message, colour);
        });
    });
}

void ResumeCultePrintFlow::followPage()
{
    m_overlay->follow();
}

void ResumeCultePrintFlow::setBusy(bool busy)
{
    m_busy = busy;
    m_overlay->setBusy(busy);
}

} // namespace committee
