#pragma once

#include <QList>
#include <Qt>

#include <functional>

class QKeyEvent;
class QShortcut;
class QWidget;

namespace core::ui {

// How the keyboard moves through a page or a dialog: the same rules for every one of them.

// The controls inside `area` that Tab reaches, in the order they are drawn: top to bottom, then left
// to right; a save button drawn before the last field (in the bar at the top) comes after it.
QList<QWidget*> tabOrder(const QWidget* area);

// Puts the focus on the first field of `area` that takes typing or a choice; without one, on its
// default button (or its first button) when `orButton`, else on `area` itself, so that the keys
// of the page reach it; then, once a field shows (a form that had to read something first), on
// that field, unless the focus has moved since. False when nothing in `area` could take the focus.
bool focusFirstField(QWidget* area, bool orButton);

// Opens a list to pick from (years, people) with the keyboard on `chosen`, the entry of the value its
// field holds, or on the first of `entries` when the field holds none of them (`chosen` null), and
// scrolls it into view: Return at once keeps what the field shows, and Tab moves on from there.
void focusChosenEntry(const QList<QWidget*>& entries, QWidget* chosen);

// From now on, a control that has the focus when it is disabled (a save button while its request
// runs) keeps it while its form shows: its keys press nothing, Tab moves on from it, and it takes
// them again once enabled. One that had the focus when it was hidden in place takes it back once it
// shows and is enabled again, unless the user has moved it meanwhile. One that goes while it has the
// focus (its list drawn anew) leaves it to the control drawn in its place (of its kind, names and
// words, the nearest), as it had it, ring and all; without one, to the first field of what shows,
// never to nothing. Once for the whole program; the dialogs and the pushed pages call it.
void keepFocusThroughBusy();

// The reason the focus is given back with, to a control that had it before (a box over it closed,
// its request ended): its focus ring shows again as it showed then, after the keys and not after a
// click.
inline constexpr Qt::FocusReason kFocusGivenBack = Qt::ActiveWindowFocusReason;

// `control` had the focus before a box opened over it and is out of sight as the box closes (its
// list hidden behind a skeleton while the box's request ran): the focus, put meanwhile on
// `standIn`, goes back to `control` as soon as it shows again, unless it has moved from `standIn`
// by then; to the control drawn in its place when its list is drawn anew meanwhile.
void giveFocusBackOnceShown(QWidget* control, QWidget* standIn);

// From now on, the control that has the focus is kept wholly in view: when it takes the focus, and
// again whenever its form is laid out anew (a snackbar takes room at the form's foot, a line comes
// or goes above it), every scrolled part that holds it scrolls just enough to show it whole. A
// control taller than its view is left where it is. Once for the whole program; the dialogs and the
// pushed pages call it.
void keepFocusInView();
// Scrolls every scrolled part that holds `control` just enough to show it whole, the nearest first.
void bringIntoView(QWidget* control);

// From now on, a scrolled part (a scroll area) is no stop of Tab of its own while a control inside it
// takes Tab: Tab goes to its controls, and the focus on one of them brings it into view. A scrolled
// part that holds no such control (figures or texts only) stays a stop, so that the keys can scroll
// it, and so does one given an accessible name (a stop on purpose). Once for the whole program; the
// route stacks and the dialogs call it.
void keepScrolledPartsOffTab();

// Return, or Enter on the keypad, with no other modifier: the key that confirms what has the focus.
bool isConfirmKey(const QKeyEvent* event);

// Return or Enter on a focused button presses it, as a click would. True when it did.
bool pressFocusedButton(const QKeyEvent* event, const QWidget* within);

// The refresh key (F5) of `page`: acts the page's own refresh shortcut or button as if the key had
// reached it. False when the page shown has none.
bool pressRefreshKeyOf(QWidget* page);
// Gives `page` the refresh key (F5): `refresh` runs while the focus is anywhere in the page (and
// from the shell's menu and app bar, which pass the key on to the page shown).
QShortcut* addRefreshKey(QWidget* page, std::function<void()> refresh);
// True for F5, the platform's refresh key.
bool isRefreshKey(const QKeyEvent* event);

} // namespace core::ui
