/*
 * Fills the member form from an existing record, fetches the stored photo for the preview and
 * sends the changes to the server. The photo arrives asynchronously, so the form is usable before
 * it, and a photo that cannot be loaded is only logged. Submitting checks the record's id and
 * church, locks the form, builds the entry and the optional photo file, and then waits for the
 * outcome. Both reply handlers first ask whether the form was closed in the meantime. Success runs
 * the caller's callback and closes the form; failure unlocks it for another try.
 */
#include "members/ModificationDesFidelesPage.h"

#include "members/FidelePhoto.h"
#include "members/MembersApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QLineEdit>
#include <QPointer>

namespace members {

namespace {

// The form's plain snackbar in its own type: blue when the change went through, red when it failed.
core::ui::Snackbar modificationSnackbar(const QString& message, bool success)
{
    core::ui::Snackbar snackbar =
        core::ui::plainSnackbar(message, success ? core::theme::kBlue : core::theme::kRedBright);
    // The font is replaced after plainSnackbar() has built the rest, so only the type differs from
    // the shared plain look.
    snackbar.font = core::theme::font(core::theme::kPoppins, 14);
    return snackbar;
}

} // namespace

ModificationDesFidelesPage::ModificationDesFidelesPage(const FideleData& fidele,
                                                       std::function<void()> onUpdated, QWidget* parent)
    : FideleForm(QStringLiteral("Modifier un Fidèle"), QStringLiteral("Modifier le Fidèle"),
                 fidele.egliseLocale.value_or(QString()), true, 20, parent),
      m_fidele(fidele), m_onUpdated(std::move(onUpdated))
{
    // The base class has already built the fields by now, so they can be filled here. Absent
    // values become empty texts.
    setObjectName(QStringLiteral("ModificationDesFidelesPage"));
    m_nom->setText(fidele.nom.value_or(QString()));
    m_prenom->setText(fidele.prenom.value_or(QString()));
    m_profession->setText(fidele.profession.value_or(QString()));
    m_telephone->setText(fidele.telephone.value_or(QString()));
    m_domicile->setText(fidele.domicile.value_or(QString()));
    m_responsabilite->setText(fidele.responsabilite.value_or(QString()));
    // Setting a text leaves the cursor at its end, which would scroll a long value so that its
    // beginning is hidden. Position 0 shows each value from its first letter.
    for (core::ui::FilledTextField* field :
         {m_nom, m_prenom, m_profession, m_telephone, m_domicile, m_responsabilite})
        field->edit()->setCursorPosition(0);
    m_baptise->setValue(fidele.baptise);
    m_civilite->setValue(fidele.civilite);
    if (fidele.photo && !fidele.photo->isEmpty())
        _loadImageFromUrl(fidele.photo);
}

void ModificationDesFidelesPage::_loadImageFromUrl(const std::optional<QString>& photo)
{
    // A bare file name is looked up in fidele/ as the list does; a full address is used as it is.
    const QString address = fidelePhotoUrl(photo);
    // An empty address means that the stored value gave no usable one. The raw value is logged and
    // the form stays without a stored photo.
    if (address.isEmpty()) {
        core::diag(QStringLiteral("Error loading image: adresse refusée: ") + photo.value_or(QString()));
        return;
    }
    core::app().backend->get(QUrl::fromEncoded(address.toUtf8()), this, [this](const core::Reply& reply) {
        // The form can be closed while the download is still running; its preview must then be
        // left alone.
        if (isClosed())
            return;
        const core::Outcome<QByteArray> body = core::readBody(reply);
        if (!body) {
            const core::Problem& problem = body.problem();
            // A transport failure has no HTTP status to show, so its error text is logged; other
            // problems are logged by their status.
            core::diag(problem.kind == core::ProblemKind::Transport
                           ? QStringLiteral("Error loading image: ") + problem.errorText
                           : QStringLiteral("Failed to load image from URL: ") + problem.statusText());
            return;
        }
        const QImage image = QImage::fromData(body.value());
        // QImage::fromData gives a null image for bytes it cannot decode, for example an error
        // page sent in place of a picture.
        if (image.isNull()) {
            core::diag(QStringLiteral("Error loading image: le contenu reçu n'est pas une image"));
            return;
        }
        // Set only after the picture was decoded, so hasStoredPhoto() stays false after a refused
        // address, a failed download or unreadable content.
        m_storedPhotoLoaded = true;
        setPreview(image);
    });
}

void ModificationDesFidelesPage::showSnackBar(const QString& message, bool success)
{
    // The failure messages come through here while the page is open. The success message goes
    // straight to the host instead, because the page is closing by then.
    core::ui::showSnackbar(this, modificationSnackbar(message, success));
}

void ModificationDesFidelesPage::photoPickFailed(const QString& description)
{
    showSnackBar(QStringLiteral("Erreur de sélection d'image: ") + description, false);
}

void ModificationDesFidelesPage::submit()
{
    _modifierFidele();
}

// The order matters: the checks run before the form is locked, and each way out after
// setBusy(true) that leaves the form open calls setBusy(false).
void ModificationDesFidelesPage::_modifierFidele()
{
    const QString church = m_fidele.egliseLocale.value_or(QString());
    const auto report = [this](const QString& message) { showSnackBar(message, false); };
    // A member is never sent without its church.
    const bool valid =
        fieldRules()
            .gate([this] { return m_fidele.recordId().has_value(); },
                  kUnexpected + core::AppError(QStringLiteral("ID du fidèle manquant.")).text(), report)
            .gate([&church] { return !church.isEmpty(); },
                  QStringLiteral(
                      "Impossible de récupérer le nom de l'église locale. Veuillez vous reconnecter."),
                  report)
            .run();
    if (!valid)
        return;
    setBusy(true);
    // Dereferencing is valid here because the first gate has refused a record without an id.
    const QString id = *m_fidele.recordId();
    const api::FideleEntry entry = memberEntry(church);
    QList<core::FilePart> files;
    // photoPart() can throw while the file is being prepared. Nothing has been sent at that point,
    // so the error is shown, the form is unlocked and the request is given up. Without a picture
    // the list of files stays empty.
    try {
        if (std::optional<core::FilePart> photo = photoPart())
            files.append(*photo);
    } catch (const core::AppError& error) {
        showSnackBar(kUnexpected + error.text(), false);
        setBusy(false);
        return;
    }
    core::diag(QStringLiteral("DEBUG: Envoyé à l'API de modification: id_fidele=") + *m_fidele.recordId() +
               QStringLiteral(", eglise_locale=") + church);
    api::modifyFidele(id, entry, files, this, [this](const core::Outcome<std::optional<QString>>& outcome) {
        if (isClosed())
            return;
        setBusy(false);
        if (outcome) {
            noteSaved();
            // A success without a message of its own is still a success.
            const QString text = outcome.value().value_or(QStringLiteral("Fidèle modifié avec succès."));
            // The snackbar belongs to the window: it stays when the form goes.
            QPointer<core::ui::SnackbarHost> host = core::ui::SnackbarHost::of(this);
            // The callback runs from a local copy, so the callable cannot be destroyed during its
            // own call along with the member that holds it.
            const std::function<void()> onUpdated = m_onUpdated;
            if (onUpdated)
                onUpdated();
            closeRoute();
            // The host was looked up before the route closed, and QPointer becomes null if it has
            // been destroyed since.
            if (host)
                host->show(modificationSnackbar(text, true));
            return;
        }
        // Built at the first failure and kept for later ones. Being static, it can be used by the
        // failureText lambda without a capture.
        static const core::FailureTexts texts = saveFailureTexts(QStringLiteral("Erreur: "));
        // The form keeps what was typed, so the user can submit again. If reportWrite calls
        // reload, noteMayHaveSaved() records that the server may hold the change despite the
        // failure.
        core::ui::reportWrite<std::optional<QString>>(
            outcome, {
                         .kind = core::ui::WriteKind::Save,
                         .failureText = [](const core::Problem& p) { return texts.text(p); },
                         .sayFailure = [this](const QString& text,
                                              const core::Problem&) { showSnackBar(text, false); },
                         .reload = [this] { noteMayHaveSaved(); },
                     });
    });
}

} // namespace members
