/*
 * Tells which key presses confirm or refresh, and carries them out on the right control. A page's
 * refresh key normally fires through its own shortcut; pressRefreshKeyOf serves presses made
 * outside the page, searching its shortcuts first and then its buttons. It stops at the first
 * match, so one press refreshes once.
 */
#include "core/ui/FocusKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include <utility>

namespace core::ui {

namespace {

bool refreshes(const QKeySequence& keys)
{
    // F5 is tested by itself, as the platform's own refresh bindings need not include it.
    return keys == QKeySequence(Qt::Key_F5) ||
           QKeySequence::keyBindings(QKeySequence::Refresh).contains(keys);
}

} // namespace

bool isConfirmKey(const QKeyEvent* event)
{
    // Enter on the keypad arrives with the keypad modifier set, so that one is masked out;
    // Shift+Return is refused.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool pressFocusedButton(const QKeyEvent* event, const QWidget* within)
{
    if (!isConfirmKey(event))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !within || !within->isAncestorOf(button) || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

QShortcut* addRefreshKey(QWidget* page, std::function<void()> refresh)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F5), page);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, page, std::move(refresh));
    return key;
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
        // The search reaches nested widgets too, so a shortcut on a hidden inner page is passed
        // over.
        if (!shortcut->isEnabled() || !owner || !owner->isVisible())
            continue;
        for (const QKeySequence& keys : shortcut->keys()) {
            if (refreshes(keys)) {
                // Raising the signal directly skips Qt's check of where the focus is, which would
                // refuse a press from outside the page.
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
