#include "committee/ResumeCultePrintFlow.h"

#include "committee/ResumeCulteLook.h"
#include "committee/ResumeCulteReport.h"

#include "core/platform/PrintNotice.h"
#include "core/ui/Progress.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace committee {

namespace {

// The black veil over the whole page while a report is made; it takes every click.
class ResumeBusyOverlay : public QWidget {
public:
    explicit ResumeBusyOverlay(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("busyOverlay"));
        auto* column = new QVBoxLayout(this);
        column->addWidget(new core::ui::CircularProgress(kResumeAmber, 5, 48, this), 0, Qt::AlignCenter);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 153));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

ResumeCultePrintFlow::ResumeCultePrintFlow(QWidget* page, Notify notify)
    : QObject(page), m_page(page), m_overlay(new ResumeBusyOverlay(page)), m_notify(std::move(notify))
{
}

void ResumeCultePrintFlow::start(const std::optional<QString>& nomEglise,
                                 const std::optional<QDate>& startDate, const std::optional<QDate>& endDate,
                                 const QList<ResumeCulte>& resumes)
{
    if (m_busy)
        return;
    setBusy(true);
    const ResumeReportContent content =
        makeResumeReport(nomEglise, startDate, endDate, resumes, QDate::currentDate());
    QPointer<ResumeCultePrintFlow> self(this);
    printResumeReport(m_page, content, [self](core::Printer::Outcome outcome, const QString& why) {
        if (!self)
            return;
        self->setBusy(false);
        static const core::PrintNotices notices{
            .printed = QString(),
            .printedColour = kResumeGreen,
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
    m_overlay->setGeometry(m_page->rect());
}

void ResumeCultePrintFlow::setBusy(bool busy)
{
    m_busy = busy;
    m_overlay->setGeometry(m_page->rect());
    m_overlay->setVisible(busy);
    if (busy)
        m_overlay->raise();
}

} // namespace committee
