#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace catalogue {

// The groups of pages a catalogue goes through, in its order: "login" and the four shells.
QStringList groupNames();

// Writes one picture per page into `folder` (made when missing, refused when it holds pictures
// already): the login, sign-up and password-recovery pages ("login"), then every page and dialog of
// the four shells ("ulmaro", "yulmaro", "bn", "bnyulmaro"), each logged into with its demo account
// against a fresh in-process stand-in, at 1400x900 and at 800x600. With each page go what its buttons
// open (its entry and edit forms, dialogs and delete confirmations) and its failure view, the list's
// route made to fail. Each of those is taken again with a success and with a failure snackbar up.
// `groups` limits it to some of those; empty: all. Returns 0, or 1 when a page could not be reached or
// did not come to rest.
int writeCatalogue(const QString& folder, const QStringList& groups);

// Goes through the same pages, forms, dialogs and failure views at each of `sizes` without taking
// pictures, and names each one where a control (a button, a field, a choice list) is cut, by its
// window or by what holds it where no scrolling brings it into view, or is covered by another control
// or a floating widget, or lies under a success or a failure snackbar (under any snackbar shown, or a
// floating button risen above one, where it shows), where the control with the focus after a refused
// save (reached by Tab, refused with the backend's words) is not shown whole, each button with neither a
// text nor an accessible name (out of a screen reader's reach), and each action of a row, card or cell
// out of the keyboard's reach (RowActions.h). Returns 0 when there is no such fault but
// those known to remain (listed in Capture.cpp), 1 when there is another, when a known one has gone (of
// those on pages the run went through, at the size the fault names if it names one), or when a page
// could not be reached or did not come to rest.
int checkWholePages(const QList<QSize>& sizes, const QStringList& groups);

} // namespace catalogue
