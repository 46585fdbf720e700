#include "core/ui/FocusRules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

namespace core::ui {

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled() && !widget->focusProxy();
}

// A control where the user types or chooses a value (read-only fields only show one).
bool refreshes(const QKeySequence& keys)
{
    return keys == QKeySequence(Qt::Key_F5) ||
           QKeySequence::keyBindings(QKeySequence::Refresh).contains(keys);
}

bool isField(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

} // namespace

QList<QWidget*> tabOrder(const QWidget* area)
{
    QList<QWidget*> order;
    if (!area)
        return order;
    // The focus chain runs through the whole window: the area's part of it, in its order.
    QWidget* widget = const_cast<QWidget*>(area);
    for (int guard = 0; guard < 100000; ++guard) {
        widget = widget->nextInFocusChain();
        if (!widget || widget == area)
            break;
        if (area->isAncestorOf(widget) && takesTab(widget) && !order.contains(widget))
            order.append(widget);
    }
    return order;
}

bool focusFirstField(QWidget* area, bool orButton)
{
    if (!area)
        return false;
    const QList<QWidget*> order = tabOrder(area);
    for (QWidget* widget : order) {
        if (isField(widget)) {
            widget->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (orButton) {
        QAbstractButton* first = nullptr;
        for (QWidget* widget : order) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (!button)
                continue;
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault()) {
                first = push;
                break;
            }
            if (!first)
                first = button;
        }
        if (first) {
            first->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (!area->isVisible() || !area->isEnabled())
        return false;
    area->setFocus(Qt::OtherFocusReason);
    return true;
}

bool pressFocusedButton(const QKeyEvent* event, const QWidget* within)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !within || !within->isAncestorOf(button) || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

bool isRefreshKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F5 || event->matches(QKeySequence::Refresh);
}

bool pressRefreshKeyOf(QWidget* page)
{
    if (!page || !page->isVisible())
        return false;
    for (QShortcut* shortcut : page->findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (!shortcut->isEnabled() || !owner || !owner->isVisible())
            continue;
        for (const QKeySequence& keys : shortcut->keys()) {
            if (refreshes(keys)) {
                emit shortcut->activated();
                return true;
            }
        }
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && refreshes(button->shortcut())) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace core::ui
