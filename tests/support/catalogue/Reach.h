#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace catalogue {

// What a screen reader finds wrong on a page or a form: its kind ("reach under", "unnamed focus"),
// the control it is about, and what was seen.
struct ReachFault {
    QString kind;
    QString control;
    QString detail;
};

// Presses, focuses, types into and sets, the way a screen reader does (the accessible actions, text
// and value of each control), every control of `window` under the layer on top of it (the dialog on
// top, or the page pushed over the others; a box of the system's own holds all of it): none may
// answer. Signals of what is pressed are held
// back, so that a control which answers acts on nothing. Nothing when no layer stands over another.
QList<ReachFault> reachedUnderTheTop(QWidget* window);

// What a screen reader meets in `root` (the window, or the dialog on top): an element it has no name
// for where Tab stops (shown, enabled and in reach; a focus proxy's end of the chain; in a text field
// that scrolls, the part that holds its text too) or where the focus is ("unnamed focus"), and row
// actions it names alike, name and description, in several rows ("alike").
QList<ReachFault> screenReaderFaultsIn(const QWidget* root);

// What a screen reader meets going by Tab through `root` (the window, or the dialog on top) from
// where the focus is, round to where it started or out of `root`: each element the focus lands on
// that it has no name for, or that it reads by its choice (a drop-down) in place of its label
// ("unnamed focus"). The focus is put back.
QList<ReachFault> unnamedAlongTab(QWidget* root);

// The name a screen reader gives `widget`: its accessible name, or what Qt reads for it.
QString spokenName(QWidget* widget);

} // namespace catalogue
