/*
 * Turns a list of members into a PDF, then prints it, saves it or drops it as the user chooses.
 * start() only orders the document; the rest runs in nested callbacks: first the generated PDF,
 * then the answer of the dialog, then the printer's outcome. m_busy spans the first two stages and
 * goes down on a failure or once the dialog has answered. Each callback holds a QPointer to the
 * flow and stops when the page, and the flow with it, is gone.
 */
#include "members/FidelesPrintFlow.h"

#include "core/platform/PrintNotice.h"
#include "members/PdfService.h"

#include "core/backend/Diagnostics.h"
#include "core/ui/AlertCard.h"
#include "core/ui/BusyOverlay.h"
#include "core/ui/Controls.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace members {

namespace theme = core::theme;
using core::theme::kMontserrat;
using core::theme::kPoppins;

namespace {

using core::theme::kBlue;
using core::ui::plainLabel;

} // namespace

// Takes out the first prefix wherever it stands, not just at the start, and leaves later ones:
// "Exception: Exception: x" becomes "Exception: x". A text without it comes back as it was.
QString withoutFirstException(QString text)
{
    const QString prefix = QStringLiteral("Exception: ");
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0)
        text.remove(at, prefix.size());
    return text;
}

// The page is the QObject parent, so the flow is destroyed with it. The overlay is made once and
// serves each run.
FidelesPrintFlow::FidelesPrintFlow(QWidget* page, QWidget* body, QWidget* content, Notify notify)
    : QObject(page), m_page(page), m_body(body), m_content(content), m_notify(std::move(notify))
{
    // Over the page body while a PDF is made, with what is happening.
    core::ui::BusyOverlayLook look;
    look.ring = theme::kCyan;
    look.title = QStringLiteral("Génération du PDF en cours...");
    look.subtitle = QStringLiteral("(Téléchargement des images en cours si disponibles)");
    m_overlay = new core::ui::BusyOverlay(look, m_body);
    m_overlay->setObjectName(QStringLiteral("pdfBusyOverlay"));
    m_overlay->setFocusPolicy(Qt::StrongFocus);
}

void FidelesPrintFlow::followBody()
{
    m_overlay->follow();
}

// The focus moves last: disabling the content takes it from a field inside, and the overlay has to
// be switched on before it can hold the keyboard.
void FidelesPrintFlow::setBusy(bool busy)
{
    m_busy = busy;
    m_content->setEnabled(!busy);
    m_overlay->setBusy(busy);
    if (busy)
        m_overlay->setFocus();
}

void FidelesPrintFlow::start(const QList<FideleData>& fideles)
{
    // m_busy stays up while the dialog is open too, so a second click cannot order another
    // document before the first has been dealt with.
    if (m_busy)
        return;
    setBusy(true);
    m_notify(QStringLiteral("Génération du PDF en cours..."), kBlue);
    QPointer<FidelesPrintFlow> self(this);
    PdfService::generateFidelesPdf(
        fideles, this,
        [self](const std::optional<FidelesPdf>& pdf, const std::optional<core::AppError>& error) {
            if (!self)
                return;
            // A result with neither error nor document gets a text in the same form as the others:
            // the snackbar then ends in "document vide", while the diagnostic keeps the full text.
            if (error || !pdf) {
                const QString text = error ? error->text() : QStringLiteral("Exception: document vide");
                self->m_notify(QStringLiteral("Erreur lors de la génération du PDF: ") +
                                   withoutFirstException(text),
                               core::theme::kRedBright);
                core::diag(QStringLiteral("Erreur génération PDF: ") + text);
                self->setBusy(false);
                return;
            }
            core::ui::AlertSpec alert;
            alert.title = QStringLiteral("Action PDF");
            alert.titleFont = theme::font(kMontserrat, 22, QFont::Medium);
            alert.message = QStringLiteral("Que souhaitez-vous faire avec la liste des fidèles ?");
            alert.messageFont = theme::font(theme::kRoboto, 15);
            alert.barrierDismissible = false;
            alert.width = 560;
            core::ui::AlertAction print;
            print.label = QStringLiteral("Imprimer");
            print.result = QStringLiteral("print");
            print.color = kBlue;
            print.objectName = QStringLiteral("pdfPrint");
            core::ui::AlertAction save;
            save.label = QStringLiteral("Télécharger/Sauvegarder");
            save.result = QStringLiteral("save");
            save.color = core::theme::kPrimary;
            save.objectName = QStringLiteral("pdfSave");
            core::ui::AlertAction cancel;
            cancel.label = QStringLiteral("Annuler");
            cancel.result = QStringLiteral("cancel");
            cancel.color = theme::kGrey500;
            cancel.objectName = QStringLiteral("pdfCancel");
            alert.actions = {print, save, cancel};
            // A copy, since `pdf` is only lent for this callback, while the dialog answers later.
            const FidelesPdf document = *pdf;
            core::ui::showAlert(self->m_page, alert, [self, document](const std::optional<QVariant>& result) {
                if (!self)
                    return;
                // Released for each answer, cancel included, and before printing or saving: a new
                // run may start while the printer is still at work.
                self->setBusy(false);
                // A dialog closed without a result gives an empty choice, which matches neither
                // branch and so acts as a cancel.
                const QString choice = result ? result->toString() : QString();
                if (choice == QLatin1String("print")) {
                    PdfService::printPdf(
                        self->m_page, document, [self](core::Printer::Outcome outcome, const QString& why) {
                            if (!self)
                                return;
                            static const core::PrintNotices notices{
                                .printed = QStringLiteral("PDF prêt!"),
                                .printedColour = kBlue,
                                .failedPrefix = QStringLiteral("Erreur lors de l'impression du PDF: "),
                                .failedColour = core::theme::kRedBright,
                            };
                            core::notifyPrintOutcome(outcome, why, notices, self->m_notify);
                        });
                } else if (choice == QLatin1String("save")) {
                    try {
                        const QString path = PdfService::savePdf(document.bytes);
                        self->m_notify(QStringLiteral("PDF prêt! Fichier enregistré : ") + path, kBlue);
                    } catch (const core::AppError& failure) {
                        // message() carries no "Exception: " prefix, so nothing has to be cut off
                        // here, unlike the generation failure above.
                        self->m_notify(failure.message(), core::theme::kRedBright);
                    }
                }
            });
        });
}

} // namespace members
