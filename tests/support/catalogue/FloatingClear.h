#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace catalogue {

// A control Tab reaches that lies under a button floating over its page: the control, and where it
// stood ("at rest", after which Tab, at which scroll position).
struct FloatingFault {
    QString kind;
    QString control;
    QString detail;
};

// Goes through each page of `root` (the window, or the dialog on top) that has buttons floating over
// it, as a person does who cannot see under them: as it stands; then by Tab from its first control to
// its last, each stop at the place the focus scrolls it to; then with each view it scrolls stepped a
// page at a time down to its end. At each of these, no control shown there that Tab reaches may lie
// under one of the floating buttons, the focused one least of all ("under a floating button"). The
// focus and the scroll positions are put back after.
QList<FloatingFault> controlsUnderFloatingButtons(QWidget* root);

} // namespace catalogue
