#pragma once

#include "committee/ResumeCulte.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace core::ui {
class BusyOverlay;
}

namespace committee {

// Printing the shown service summaries as a report: the page is veiled while the report is made and
// sent to the printer, and the outcome told through `notify`. One run at a time.
class ResumeCultePrintFlow : public QObject {
    Q_OBJECT
public:
    using Notify = std::function<void(const QString& message, const QColor& background)>;

    ResumeCultePrintFlow(QWidget* page, Notify notify);

    // Does nothing while a run is under way.
    void start(const std::optional<QString>& nomEglise, const std::optional<QDate>& startDate,
               const std::optional<QDate>& endDate, const QList<ResumeCulte>& resumes);
    bool isBusy() const { return m_busy; }
    // Keeps the veil over the whole page after a resize.
    void followPage();

private:
    void setBusy(bool busy);

    QWidget* m_page;
    core::ui::BusyOverlay* m_overlay = nullptr;
    Notify m_notify;
    bool m_busy = false;
};

} // namespace committee
