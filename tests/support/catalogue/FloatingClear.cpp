#include "catalogue/FloatingClear.h"

#include "support/LayoutChecks.h"
#include "support/PageDriver.h"

#include "core/ui/FocusRules.h"
#include "core/ui/SnackbarHost.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <utility>

namespace catalogue {

namespace {

// How many stops of Tab a page is gone through at most: past that, the walk goes round in a loop.
constexpr int kMostFloatingWalkStops = 400;

// The name a fault gives a control: its text, or its object name, or its accessible name, or its class.
QString floatingFaultName(const QWidget* control)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        name = button->text().simplified();
    if (name.isEmpty())
        name = control->objectName();
    if (name.isEmpty())
        name = control->accessibleName().simplified();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

// Whether Tab can stop on `widget` as it stands: shown, enabled and taking the focus from Tab. A view
// that scrolls is looked at through what it holds.
bool stopOfTab(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           !qobject_cast<const QAbstractScrollArea*>(widget);
}

// A page and the buttons floating over it.
struct FloatingPage {
    QWidget* page;
    QList<const QWidget*> buttons;
};

class FloatingWalk {
public:
    explicit FloatingWalk(const FloatingPage& floating) : m_page(floating.page), m_buttons(floating.buttons)
    {
    }

    void look(const QString& when)
    {
        const QWidget* focused = QApplication::focusWidget();
        for (const QWidget* control : m_page->findChildren<QWidget*>()) {
            if (!stopOfTab(control))
                continue;
            const QRect shown = shownRect(control);
            if (shown.isEmpty())
                continue;
            for (const QWidget* button : std::as_const(m_buttons)) {
                if (button == control || button->isAncestorOf(control) || control->isAncestorOf(button) ||
                    !button->isVisible() || !drawnOver(button, control) ||
                    !shown.intersects(shownRect(button)))
                    continue;
                const bool hasFocus = control == focused;
                const auto key = std::make_pair(control, button);
                if (m_named.contains(key))
                    break;
                m_named.insert(key);
                m_faults.append(
                    {QStringLiteral("under a floating button"), floatingFaultName(control),
                     describeWidget(control) + (hasFocus ? QStringLiteral(" (focused)") : QString()) +
                         QStringLiteral(" under ") + describeWidget(button) + QLatin1Char(' ') + when});
                break;
            }
        }
    }

    // From the page's first stop of Tab, on by Tab until the focus leaves the page or comes back.
    void walkByTab()
    {
        QWidget* first = nullptr;
        for (QWidget* control : core::ui::tabOrder(m_page))
            if (stopOfTab(control)) {
                first = control;
                break;
            }
        if (!first)
            return;
        first->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        QSet<const QWidget*> seen;
        for (int stop = 0; stop < kMostFloatingWalkStops; ++stop) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused || !m_page->isAncestorOf(focused) || seen.contains(focused))
                return;
            seen.insert(focused);
            look(QStringLiteral("after Tab to ") + floatingFaultName(focused));
            QTest::keyClick(focused, Qt::Key_Tab);
            PageDriver::settle();
        }
    }

    // Each view of the page that scrolls up and down, a page step at a time from its top to its end.
    void stepEachView()
    {
        for (QAbstractScrollArea* area : m_page->findChildren<QAbstractScrollArea*>()) {
            if (!area->isVisible() || !scrollsUpAndDown(area))
                continue;
            QScrollBar* bar = area->verticalScrollBar();
            for (int value = bar->minimum();;
                 value = qMin(bar->maximum(), value + qMax(1, bar->pageStep()))) {
                bar->setValue(value);
                PageDriver::settle();
                look(QStringLiteral("with %1 scrolled to %2 of %3")
                         .arg(floatingFaultName(area))
                         .arg(bar->value())
                         .arg(bar->maximum()));
                if (value >= bar->maximum())
                    break;
            }
        }
    }

    const QList<FloatingFault>& faults() const { return m_faults; }

private:
    QWidget* m_page;
    QList<const QWidget*> m_buttons;
    QSet<std::pair<const QWidget*, const QWidget*>> m_named;
    QList<FloatingFault> m_faults;
};

} // namespace

QList<FloatingFault> controlsUnderFloatingButtons(QWidget* root)
{
    // The buttons laid by hand over their page, by page; snackbars are judged apart.
    QList<FloatingPage> pages;
    for (const QWidget* over : floatingOver(root)) {
        if (qobject_cast<const core::ui::SnackbarHost*>(over) || !over->parentWidget())
            continue;
        QWidget* page = over->parentWidget();
        auto at = std::find_if(pages.begin(), pages.end(),
                               [page](const FloatingPage& p) { return p.page == page; });
        if (at == pages.end())
            pages.append({page, {over}});
        else
            at->buttons.append(over);
    }
    if (pages.isEmpty())
        return {};
    // Put back after: the focus, and where each view stood.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QList<std::pair<QPointer<QScrollBar>, int>> positions;
    for (QScrollBar* bar : root->findChildren<QScrollBar*>())
        positions.append({bar, bar->value()});

    QList<FloatingFault> faults;
    for (const FloatingPage& floating : std::as_const(pages)) {
        FloatingWalk walk(floating);
        walk.look(QStringLiteral("at rest"));
        walk.walkByTab();
        walk.stepEachView();
        faults.append(walk.faults());
    }

    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    else if (QWidget* now = QApplication::focusWidget(); now && root->isAncestorOf(now))
        now->clearFocus();
    PageDriver::settle();
    for (const auto& [bar, value] : std::as_const(positions))
        if (bar)
            bar->setValue(value);
    PageDriver::settle();
    return faults;
}

} // namespace catalogue
