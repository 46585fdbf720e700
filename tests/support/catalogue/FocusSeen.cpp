/*
 * Judges what a person sees of the widget holding the focus: whether a field shows whole in its
 * window, and whether a focused button draws its ring. Both judges only look, neither moving the
 * focus nor scrolling, so the caller must have brought the window to the state in question. A
 * missing or hidden widget yields no fault.
 */
#include "catalogue/FocusSeen.h"

#include "catalogue/SaveInFlight.h"

#include "core/ui/Theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>

namespace catalogue {

namespace {

// Whether `over` is drawn above `under`: of the two children of their nearest common holder that
// hold them, the one made or raised later is on top.
bool drawnAbove(const QWidget* over, const QWidget* under)
{
    for (const QWidget* holder = under->parentWidget(); holder; holder = holder->parentWidget()) {
        if (!holder->isAncestorOf(over))
            continue;
        const QWidget* overPart = over;
        // Both climbs end at a direct child of `holder`, which holds the two widgets. Qt stacks
        // siblings in child order, and raise() moves a widget to the end of that list.
        while (overPart->parentWidget() != holder)
            overPart = overPart->parentWidget();
        const QWidget* underPart = under;
        while (underPart->parentWidget() != holder)
            underPart = underPart->parentWidget();
        const QObjectList& parts = holder->children();
        return parts.indexOf(const_cast<QWidget*>(overPart)) > parts.indexOf(const_cast<QWidget*>(underPart));
    }
    return false;
}

} // namespace

QList<KeyboardFault> judgeFieldWhole(QWidget* window, QWidget* field)
{
    QList<KeyboardFault> faults;
    if (!field || !field->isVisible())
        return faults;
    const auto fault = [&faults, field](const QString& detail) {
        faults.append({QStringLiteral("field whole"), described(field), detail});
    };
    const QRegion shown = field->visibleRegion();
    // The visible region leaves out what holders clip and what opaque siblings cover. A button
    // that is not opaque may leave it whole, hence the search through the buttons below.
    if (shown != QRegion(field->rect())) {
        const QRect seen = shown.boundingRect();
        fault(QStringLiteral("focused, %1 of its %2 px show").arg(seen.height()).arg(field->height()));
        return faults;
    }
    const QRect at(field->mapTo(window, QPoint(0, 0)), field->size());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // findChildren also returns buttons of dialogs parented to this window; those are dropped,
        // as their positions cannot be compared within it.
        if (!button->isVisible() || button->isAncestorOf(field) || field->isAncestorOf(button) ||
            button->window() != window)
            continue;
        const QRect over(button->mapTo(window, QPoint(0, 0)), button->size());
        if (over.intersects(at) && drawnAbove(button, field)) {
            fault(QStringLiteral("focused, it lies under %1").arg(described(button)));
            break;
        }
    }
    return faults;
}

QList<KeyboardFault> judgeFocusDrawn(QWidget* window)
{
    QList<KeyboardFault> faults;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    // With the focus on something other than a button, or in another window, there is nothing to
    // judge here.
    if (!button || button->window() != window || !button->isVisible())
        return faults;
    if (!core::theme::hasKeyboardFocus(button))
        faults.append({QStringLiteral("focus drawn"), described(button),
                       QStringLiteral("given the focus after a form or box closed, it shows no focus ring")});
    return faults;
}

} // namespace catalogue
