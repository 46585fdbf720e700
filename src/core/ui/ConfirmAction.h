#pragma once

#include "core/ui/AlertCard.h"

#include <QColor>
#include <QList>

#include <functional>

namespace core::ui {

class OverlayDialog;

// The "Annuler" / "Supprimer" pair asked before a deletion; only the fill of the destructive button
// differs between the pages.
QList<AlertAction> deleteConfirmationActions(const QColor& deleteFill);

// Asks `alert`; an action whose result is true runs `run` while the dialog stays open with every
// button disabled, so that a second click cannot start the action again. `run` calls the `close`
// it is given once the action has ended (true when it succeeded). Any other action closes the
// dialog at once and calls `onCancel`.
using CloseConfirmation = std::function<void(bool succeeded)>;
OverlayDialog* confirmThenRun(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                              std::function<void(const CloseConfirmation& close)> run,
                              std::function<void()> onCancel = {});

} // namespace core::ui
