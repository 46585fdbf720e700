#include "core/ui/ConfirmAction.h"

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QPointer>
#include <QPushButton>

namespace core::ui {

namespace theme = core::theme;

QList<AlertAction> deleteConfirmationActions(const QColor& deleteFill)
{
    AlertAction annuler;
    annuler.label = QStringLiteral("Annuler");
    annuler.result = false;
    annuler.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    annuler.color = theme::kGrey600;
    annuler.objectName = QStringLiteral("annulerSuppression");
    AlertAction supprimer;
    supprimer.label = QStringLiteral("Supprimer");
    supprimer.result = true;
    supprimer.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    supprimer.color = Qt::white;
    supprimer.filled = true;
    supprimer.fill = deleteFill;
    supprimer.objectName = QStringLiteral("confirmerSuppression");
    return {annuler, supprimer};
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
            for (QPushButton* button : card->buttons())
                button->setEnabled(false);
            run([guard](bool succeeded) {
                if (guard && !guard->isFinished())
                    guard->finish(succeeded);
            });
        });
    return dialog;
}

} // namespace core::ui
