/*
 * Fills in an AlertSpec with the fixed title, the caller's message and a single action styled by
 * the caller, then hands it to showAlert(), which gives back the dialog.
 */
#include "core/ui/ErrorDialog.h"

#include "core/ui/AlertCard.h"
#include "core/ui/Theme.h"

namespace core::ui {

OverlayDialog* showErrorDialog(QWidget* anyWidgetOfWindow, const QString& message,
                               const ErrorDialogStyle& style, OverlayDialog::CloseCallback onClose)
{
    AlertSpec alert;
    alert.title = QStringLiteral("Erreur");
    alert.titleFont = theme::font(theme::kRoboto, 24, QFont::Bold);
    alert.titleColor = theme::kRedBright;
    alert.message = message;
    alert.messageFont = theme::font(theme::kRoboto, 14);
    AlertAction ok;
    ok.label = QStringLiteral("OK");
    ok.font = theme::font(theme::kRoboto, 14, style.okBold ? QFont::Bold : QFont::Medium);
    ok.color = style.okColor;
    ok.objectName = QStringLiteral("errorDialogOk");
    alert.actions = {ok};
    OverlayDialog* dialog = showAlert(anyWidgetOfWindow, alert, std::move(onClose));
    // The content can be named only once showAlert() has returned the dialog; `onClose` has been
    // moved from by then.
    dialog->content()->setObjectName(QStringLiteral("errorDialog"));
    return dialog;
}

} // namespace core::ui
