#pragma once

#include <functional>

class QKeyEvent;
class QShortcut;
class QWidget;

namespace core::ui {

// The keys that act on what has the focus: Return on a button, the refresh key.

// Return, or Enter on the keypad, with no other modifier: the key that confirms what has the focus.
bool isConfirmKey(const QKeyEvent* event);

// Return or Enter on a focused button presses it, as a click would. True when it did.
bool pressFocusedButton(const QKeyEvent* event, const QWidget* within);

// The refresh key of `page` (the F5 key): acts the page's own refresh shortcut or button as if the key had
// reached it. False when the page shown has none.
bool pressRefreshKeyOf(QWidget* page);
// Gives `page` the refresh key (the F5 key): `refresh` runs while the focus is anywhere in the page (and
// from the shell's menu and app bar, which pass the key on to the page shown).
QShortcut* addRefreshKey(QWidget* page, std::function<void()> refresh);
// True for F5, the platform's refresh key.
bool isRefreshKey(const QKeyEvent* event);

} // namespace core::ui
