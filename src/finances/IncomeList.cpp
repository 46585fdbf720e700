/*
 * Keeps the load, print and delete state that income pages share. show() lets loading win over a
 * failure, and a failure over the empty view. The print and delete helpers watch the page through
 * a QPointer, so their callbacks do nothing once it is gone.
 */
#include "finances/IncomeList.h"

#include "core/session/ChurchName.h"
#include "core/ui/LoadView.h"

#include <QPointer>
#include <QWidget>

namespace finances {

void IncomeLoad::readChurch()
{
    m_church = core::SessionChurch::current();
    m_churchRead = true;
}

bool IncomeLoad::hasUsableChurch() const
{
    return m_church.isNamed();
}

void IncomeLoad::show(core::ui::LoadView* view, bool loading, bool empty) const
{
    const bool failed = !loading && !m_errorMessage.isEmpty();
    if (loading)
        view->showLoading();
    else if (failed)
        view->showFailure(m_errorMessage);
    else if (empty)
        view->showEmpty();
    else
        view->showContent();
}

void IncomeLoad::printOnce(QWidget* page, const std::function<void(core::Printer::Done)>& print,
                           core::Printer::Done done)
{
    if (m_printing)
        return;
    // Set before print runs, so that a callback arriving during the call still leaves the flag
    // cleared.
    m_printing = true;
    QPointer<QWidget> alive(page);
    print([this, alive, done = std::move(done)](core::Printer::Outcome outcome, const QString& why) {
        // Tested before any member is touched: the page holds this object, so both go together.
        if (!alive)
            return;
        m_printing = false;
        done(outcome, why);
    });
}

void IncomeLoad::confirmThenDelete(QWidget* page, const core::ui::AlertSpec& alert,
                                   std::function<void(const core::ui::CloseConfirmation& close)> erase)
{
    QPointer<QWidget> alive(page);
    core::ui::confirmThenRun(page, alert,
                             [alive, erase = std::move(erase)](const core::ui::CloseConfirmation& close) {
                                 if (alive)
                                     erase(close);
                             });
}

} // namespace finances
