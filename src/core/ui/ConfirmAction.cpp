/*
 * Turns the settings of a delete question into an alert, and runs an alert as a dialog that stays
 * open while the confirmed work is under way. The two functions meet in the actions' results:
 * false closes the dialog at once, true starts the work. The work receives a callback that closes
 * the dialog, so it must call it on failure as well as on success.
 */
#include "core/ui/ConfirmAction.h"

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QPointer>
#include <QPushButton>

namespace core::ui {

namespace theme = core::theme;

AlertSpec deleteConfirmation(const DeleteConfirmation& confirmation)
{
    AlertSpec alert;
    alert.title = confirmation.title;
    alert.titleFont = confirmation.titleFont;
    alert.titleColor = confirmation.titleColor;
    // An invalid colour, which is what a default QColor is, leaves the title without an icon.
    if (confirmation.warningColor.isValid()) {
        alert.titleIcon = QStringLiteral("warning");
        alert.titleIconColor = confirmation.warningColor;
    }
    alert.message = confirmation.message;
    alert.messageFont = confirmation.messageFont;
    alert.messageColor = confirmation.messageColor;
    alert.lines = confirmation.lines;
    alert.radius = confirmation.radius;
    alert.width = confirmation.width;
    alert.barrierDismissible = confirmation.barrierDismissible;
    AlertAction annuler;
    annuler.label = QStringLiteral("Annuler");
    annuler.result = false;
    annuler.font = confirmation.actionFont;
    annuler.color = confirmation.cancelColor;
    annuler.objectName = confirmation.cancelName;
    AlertAction supprimer;
    supprimer.label = confirmation.confirmLabel;
    supprimer.result = true;
    supprimer.font = confirmation.actionFont;
    if (confirmation.filled) {
        supprimer.color = Qt::white;
        supprimer.filled = true;
        supprimer.fill = confirmation.deleteFill;
        supprimer.radius = confirmation.deleteRadius;
        supprimer.padding = confirmation.deletePadding;
        supprimer.hoverFill = confirmation.deleteHoverFill;
        supprimer.greyWhenDisabled = confirmation.deleteGreyWhenDisabled;
    } else {
        // Unfilled, deleteFill colours the words instead, and the radius, padding, hover and
        // disabled settings are not passed on.
        supprimer.color = confirmation.deleteFill;
    }
    supprimer.objectName = confirmation.confirmName;
    alert.actions = {annuler, supprimer};
    return alert;
}

OverlayDialog* confirmThenRun(QWidget* anyWidgetOfWindow, const AlertSpec& alert,
                              std::function<void(const CloseConfirmation& close)> run,
                              std::function<void()> onCancel)
{
    auto* card = new AlertCard(alert);
    DialogOptions options;
    options.barrierDismissible = alert.barrierDismissible;
    OverlayDialog* dialog = OverlayDialog::show(anyWidgetOfWindow, card, options);
    QPointer<OverlayDialog> guard(dialog);
    QObject::connect(
        card, &AlertCard::actionChosen, dialog,
        [guard, card, run = std::move(run), onCancel = std::move(onCancel)](const QVariant& result) {
            if (!result.toBool()) {
                guard->finish(false);
                if (onCancel)
                    onCancel();
                return;
            }
            // The buttons go dead before the work starts, so a second click can neither send the
            // request twice nor cancel it midway. Nothing here enables them again, even after a
            // failure.
            for (QPushButton* button : card->buttons())
                button->setEnabled(false);
            run([guard](bool succeeded) {
                // The answer may come late: the guard is null once the dialog is destroyed, and
                // isFinished covers one that has closed but still exists.
                if (guard && !guard->isFinished())
                    guard->finish(succeeded);
            });
        });
    return dialog;
}

} // namespace core::ui
