#pragma once

#include "core/ui/SnackbarHost.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace catalogue {

// A message the catalogue shows over every page, form, dialog and failure view, by its name in the
// pictures ("succes", "echec").
struct SnackbarSample {
    QString name;
    core::ui::Snackbar snackbar;
};

// A success and a failure, as the pages show them: a floating one with its icon, and a plain one
// across the page whose text is long enough to take two lines in a narrow window. They stay up until
// they are hidden.
QList<SnackbarSample> snackbarSamples();

// Shows `snackbar` where a message of what is in view in `window` shows: in the snackbar area of the
// form on top when it has one of its own, else in the window's. Returns the host that shows it, or
// null when there is none.
core::ui::SnackbarHost* showInView(QWidget* window, const core::ui::Snackbar& snackbar);

// The controls in view in `window` (those of the dialog on top while one is open) that the snackbar
// `host` shows lies across: buttons, fields, choice lists, scroll bars and the rows of lists.
QStringList controlsUnderSnackbar(QWidget* window, const core::ui::SnackbarHost* host);

} // namespace catalogue
