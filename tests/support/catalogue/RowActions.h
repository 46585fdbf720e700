#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace catalogue {

// A row action out of reach: what is wrong ("painted rows", "no tab", "mouse only"), the control,
// and where it stands.
struct RowActionFault {
    QString kind;
    QString control;
    QString detail;
};

// The actions of the rows, cards and table cells of `root` (a page, or the dialog on top) that a
// person without a mouse, or with a screen reader, cannot work:
// - "painted rows": a list whose rows are painted by a delegate of its own (the kit's table aside: it
//   paints text alone and puts its row actions in widgets of their cells), or whose rows answer a click
//   and no key (Return on the current row of a list Tab reaches counts as a key): a painted delete bin
//   or tick box is no control, so neither Tab nor a screen reader finds it;
// - "no tab": a button shown and enabled, that something listens to, which Tab passes over (it takes
//   no focus from Tab, or it is out of the window's focus chain);
// - "mouse only": a widget that shows the hand a link or a button shows, but is no button, so no key
//   presses it and no screen reader offers it; the box of a field whose input Tab reaches, and a card
//   whose details button Tab reaches (the click on the card opens what the button opens), aside.
// A button without a name is named by the check of whole pages itself.
QList<RowActionFault> rowActionFaultsIn(const QWidget* root);

} // namespace catalogue
