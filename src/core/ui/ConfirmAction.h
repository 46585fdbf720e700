#pragma once

#include "core/ui/AlertCard.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QList>

#include <functional>

namespace core::ui {

class OverlayDialog;

// The question asked before a deletion: a title, the page's message and the "Annuler" (false) /
// "Supprimer" (true) pair. The defaults are the common look; a page that looks otherwise says how
// with the fields below, e.g. deleteConfirmation({.message = text, .deleteFill = theme::kRedAccent}).
struct DeleteConfirmation {
    QString title = QStringLiteral("Confirmer la suppression");
    QFont titleFont = theme::font(theme::kPoppins, 20, QFont::DemiBold); // QFont(): the alert's own
    QColor titleColor = AlertSpec().titleColor;
    QColor warningColor = QColor(); // a "warning" icon of this colour before the title; none while invalid
    QString message = QString();
    QFont messageFont = theme::font(theme::kPoppins, 14); // QFont(): the alert's own
    QColor messageColor = AlertSpec().messageColor;
    QList<AlertLine> lines = {}; // under the message
    qreal radius = AlertSpec().radius;
    int width = AlertSpec().width;
    bool barrierDismissible = true;
    QString confirmLabel = QStringLiteral("Supprimer");
    QColor deleteFill = theme::kRed;
    bool filled = true; // false: the confirming label in `deleteFill` letters, with no fill
    int deleteRadius = AlertAction().radius;                            // the corners of the filled button
    QString deletePadding = AlertAction().padding;                      // the filled button's padding
    QColor deleteHoverFill = AlertAction().hoverFill;                   // its fill under the pointer
    bool deleteGreyWhenDisabled = AlertAction().greyWhenDisabled;       // its look while the deletion runs
    QFont actionFont = theme::font(theme::kPoppins, 14, QFont::Medium); // QFont(): the alert's own
    QColor cancelColor = theme::kGrey600;
    QString cancelName = QStringLiteral("annulerSuppression");
    QString confirmName = QStringLiteral("confirmerSuppression");
};
AlertSpec deleteConfirmation(const DeleteConfirmation& confirmation);

// Asks `alert`; an action whose result is true runs `run` while the dialog stays open with every
// button disabled, so that a second click cannot start the action again. `run` calls the `close`
// it is given once the action has ended (true when it succeeded). Any other action closes the
// dialog at once and calls `onCancel`.
using CloseConfirmation = std::function<void(bool succeeded)>;
OverlayDialog* confirmThenRun(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                              std::function<void(const CloseConfirmation& close)> run,
                              std::function<void()> onCancel = {});

} // namespace core::ui
