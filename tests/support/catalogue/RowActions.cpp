#include "catalogue/RowActions.h"

#include "core/ui/PaginatedTable.h"
#include "support/LayoutChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemDelegate>
#include <QLineEdit>
#include <QSet>
#include <QStyledItemDelegate>

#include <typeinfo>

namespace catalogue {

namespace {

// How many receivers a signal of `object` has: QObject keeps the count to itself and to the classes
// built on it.
struct SignalReceivers : QObject {
    static int of(const QObject* object, const char* signal)
    {
        return (object->*(&SignalReceivers::receivers))(signal);
    }
};

// Whether a click, a press or a double click on a row of `view` does something that no key does:
// Return on the current row of a view Tab reaches (its activation) answers the keyboard.
bool rowsAnswerTheMouseAlone(const QAbstractItemView* view)
{
    const bool mouse = SignalReceivers::of(view, SIGNAL(clicked(QModelIndex))) > 0 ||
                       SignalReceivers::of(view, SIGNAL(pressed(QModelIndex))) > 0 ||
                       SignalReceivers::of(view, SIGNAL(doubleClicked(QModelIndex))) > 0;
    const bool keys =
        SignalReceivers::of(view, SIGNAL(activated(QModelIndex))) > 0 && (view->focusPolicy() & Qt::TabFocus);
    return mouse && !keys;
}

// Whether `view` paints its rows with a delegate of its own. The kit's table paints text alone there and
// puts each row action in a widget of its cell, which the checks of buttons look at.
bool paintsItsOwnRows(const QAbstractItemView* view)
{
    const QAbstractItemDelegate* delegate = view->itemDelegate();
    if (!delegate)
        return false;
    for (const QWidget* at = view->parentWidget(); at; at = at->parentWidget())
        if (qobject_cast<const core::ui::PaginatedTable*>(at))
            return false;
    const std::type_info& type = typeid(*delegate);
    return type != typeid(QStyledItemDelegate) && type != typeid(QItemDelegate);
}

QString nameOf(const QWidget* widget)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name = button->text().simplified();
    if (name.isEmpty())
        name = widget->accessibleName().simplified();
    if (name.isEmpty())
        name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// The widgets the window's focus chain passes through, the ones Tab and Shift+Tab go to among them.
QSet<const QWidget*> focusChainOf(const QWidget* widget)
{
    QSet<const QWidget*> chain;
    const QWidget* window = widget->window();
    for (const QWidget* at = window->nextInFocusChain(); at && at != window && !chain.contains(at);
         at = at->nextInFocusChain())
        chain.insert(at);
    return chain;
}

// Whether pressing `button` does anything: a figure shown on a button that nothing listens to is no action.
bool acts(const QAbstractButton* button)
{
    return SignalReceivers::of(button, SIGNAL(clicked(bool))) > 0 ||
           SignalReceivers::of(button, SIGNAL(pressed())) > 0 ||
           SignalReceivers::of(button, SIGNAL(released())) > 0 ||
           SignalReceivers::of(button, SIGNAL(toggled(bool))) > 0;
}

// Whether `widget` holds a details button that Tab reaches: a click on the whole card then only
// opens, for the mouse, what that button opens.
bool holdsDetailsButton(const QWidget* widget, const QSet<const QWidget*>& chain);

bool takesTab(const QWidget* widget, const QSet<const QWidget*>& chain)
{
    const QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    return (target->focusPolicy() & Qt::TabFocus) && chain.contains(target);
}

bool holdsDetailsButton(const QWidget* widget, const QSet<const QWidget*>& chain)
{
    for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        if (button->objectName().startsWith(QLatin1String("details")) && button->isVisible() &&
            button->isEnabled() && takesTab(button, chain))
            return true;
    return false;
}

// Whether `widget` is the box of a field whose input Tab reaches: a click on the box only puts the
// focus there.
bool boxOfAField(const QWidget* widget, const QSet<const QWidget*>& chain)
{
    for (const QWidget* input : widget->findChildren<QWidget*>())
        if ((qobject_cast<const QLineEdit*>(input) || qobject_cast<const QComboBox*>(input)) &&
            input->isVisible() && takesTab(input, chain))
            return true;
    return false;
}

// Whether `widget` sits inside a button, which is what the keyboard and a screen reader work.
bool insideButton(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* at = widget->parentWidget(); at && at != root; at = at->parentWidget())
        if (qobject_cast<const QAbstractButton*>(at))
            return true;
    return false;
}

} // namespace

QList<RowActionFault> rowActionFaultsIn(const QWidget* root)
{
    QList<RowActionFault> faults;
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || isPartOfControl(view) || !view->model() ||
            view->model()->rowCount(view->rootIndex()) == 0)
            continue;
        if (rowsAnswerTheMouseAlone(view))
            faults.append({QStringLiteral("painted rows"), nameOf(view),
                           describeWidget(view) + QStringLiteral(": its rows answer a click, and no key")});
        else if (paintsItsOwnRows(view))
            faults.append(
                {QStringLiteral("painted rows"), nameOf(view),
                 describeWidget(view) + QStringLiteral(": the actions painted on its rows are no controls")});
    }
    const QSet<const QWidget*> chain = focusChainOf(root);
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || isPartOfControl(button) || !acts(button))
            continue;
        if (!takesTab(button, chain))
            faults.append({QStringLiteral("no tab"), nameOf(button),
                           describeWidget(button) + QStringLiteral(": Tab passes it by")});
    }
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->testAttribute(Qt::WA_SetCursor) ||
            widget->cursor().shape() != Qt::PointingHandCursor)
            continue;
        if (isControl(widget) || isPartOfControl(widget) || insideButton(widget, root) ||
            holdsDetailsButton(widget, chain) || boxOfAField(widget, chain))
            continue;
        faults.append({QStringLiteral("mouse only"), nameOf(widget),
                       describeWidget(widget) + QStringLiteral(": it answers the mouse and is no button")});
    }
    return faults;
}

} // namespace catalogue
