/*
 * Provides the dialog form that adds a member to a board, with a name, a post and an optional
 * photo. BoardMemberForm holds the shared frame: header, fields, save button, validation, messages
 * and closing. BoardMemberEntryForm lays these out, reads the church once the event loop runs,
 * lets the user pick a photo and sends everything through saveBoardMember. The saving flag and the
 * church state together decide the save button, so updateSaveButton has to follow each change to
 * either. Picker and backend answer later, and their callbacks first check that the form is still
 * open.
 */
#include "shared/board/BoardMemberForm.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/PhotoCheck.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/SuccessDialog.h"
#include "core/ui/Theme.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

const QString kBoardFieldRequired = QStringLiteral("Ce champ est essentiel.");
// Used for the header itself and again in sizeHint, which must count the header on top of the
// scrolled form.
constexpr int kBoardFormHeaderHeight = 56;

core::ui::FieldStyle boardFieldStyle()
{
    core::ui::FieldStyle style;
    style.labelFont = theme::font(kPoppins, 15);
    style.labelColor = theme::kGrey600;
    style.textFont = theme::font(kPoppins, 16);
    style.textColor = theme::kGrey800;
    style.fill = Qt::white;
    style.paddingH = 15;
    style.paddingV = 16;
    style.radius = 12;
    style.enabledBorder = theme::kGrey300;
    style.focusedBorder = theme::kAmber;
    style.focusedBorderWidth = 2;
    style.iconColor = theme::kBlueDeep;
    style.errorColor = theme::kFailure;
    style.errorFont = theme::font(kPoppins, 12);
    style.errorBorderWidth = 2;
    style.focusedErrorBorderWidth = 2;
    return style;
}

} // namespace

// The tappable photo area of the entry form: the chosen image, or an invitation to choose one.
class BoardPhotoCard : public QPushButton {
public:
    explicit BoardPhotoCard(QWidget* parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("photoCard"));
        // The invitation is painted, not set as the button's text, so assistive tools need it
        // given separately.
        setAccessibleName(QStringLiteral("Appuyez pour ajouter une photo"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(200);
        setFlat(true);
    }
    // A null image is allowed and brings the invitation back; _effacerChamps relies on this.
    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }
    const QImage& image() const { return m_image; }

protected:
    // Replaces the button's own painting entirely, so the keyboard focus has to be drawn here too,
    // as a thicker amber frame.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath frame;
        // Inset by one pixel because a pen is centred on its path: the two-pixel focus line
        // reaches one pixel outwards and would be cut off at the widget's edge.
        frame.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        painter.fillPath(frame, theme::kGrey100);
        painter.setPen(QPen(hasFocus() ? theme::kAmber : theme::kGrey400, hasFocus() ? 2 : 1));
        painter.drawPath(frame);
        if (!m_image.isNull()) {
            // Keeps the corners of a picture that fills the card inside the rounded frame.
            painter.setClipPath(frame);
            // Fits the whole picture without cropping and centres it. In a card of 400 by 200 a
            // square picture of 1000 by 1000 is drawn 200 by 200, starting at x = 100.
            const QSizeF shown = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
            painter.drawImage(
                QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                m_image);
            return;
        }
        // Rendered for the screen's pixel ratio so that it stays sharp, while the position is
        // still reckoned from its logical width of 50.
        const QPixmap camera =
            theme::iconPixmap(QStringLiteral("camera_alt"), 50, theme::kGrey600, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - 50) / 2.0, 40), camera);
        painter.setPen(theme::kSecondaryText);
        painter.setFont(theme::font(kPoppins, 16, QFont::Medium));
        painter.drawText(QRect(0, 100, width(), 26), Qt::AlignCenter,
                         QStringLiteral("Appuyez pour ajouter une photo"));
        painter.setPen(theme::kGrey500);
        painter.setFont(theme::font(kPoppins, 13));
        painter.drawText(QRect(0, 128, width(), 22), Qt::AlignCenter, QStringLiteral("(Optionnel)"));
    }

private:
    QImage m_image;
};

// --- BoardMemberForm ---

BoardMemberForm::BoardMemberForm(const QString& title, const QString& nameHint, const QString& nameIcon,
                                 const QString& postIcon, QWidget* parent)
    : QFrame(parent)
{
    // Leaves the area outside the rounded card see-through; paintEvent fills the card itself.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("formHeader"));
    m_header->setFixedHeight(kBoardFormHeaderHeight);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(20, 0, 8, 0);
    auto* titleLabel = new QLabel(title, m_header);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(theme::font(kPoppins, 18, QFont::Bold));
    titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    headerRow->addWidget(titleLabel, 1);
    auto* fermer = new QToolButton(m_header);
    fermer->setObjectName(QStringLiteral("fermerButton"));
    fermer->setToolTip(QStringLiteral("Fermer"));
    fermer->setAccessibleName(QStringLiteral("Fermer"));
    fermer->setIcon(theme::icon(QStringLiteral("close"), 24, Qt::white));
    fermer->setIconSize(QSize(24, 24));
    fermer->setAutoRaise(true);
    fermer->setCursor(Qt::PointingHandCursor);
    fermer->setFixedSize(40, 40);
    fermer->setStyleSheet(
        theme::sheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                    "QToolButton:hover { background: rgba($white, 40); }")));
    // Reaches the form's own close, which finishes the surrounding dialog, and not QWidget::close,
    // which would just hide this widget.
    connect(fermer, &QToolButton::clicked, this, [this] { close(); });
    headerRow->addWidget(fermer);
    column->addWidget(m_header);

    // Created without a parent; the scroll area takes ownership at setWidget below.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("membreForm"));
    m_formColumn = new QVBoxLayout(m_form);
    m_formColumn->setContentsMargins(24, 20, 24, 24);
    m_formColumn->setSpacing(16);

    // The fields and the save button are created here but put in no layout. The derived form adds
    // them to formColumn() in the order it wants, between its own widgets.
    const core::ui::FieldStyle style = boardFieldStyle();
    m_nomPrenomController =
        new core::ui::FilledTextField(QStringLiteral("Nom et Prénom"), nameIcon, style, m_form);
    m_nomPrenomController->setObjectName(QStringLiteral("nomPrenomField"));
    m_nomPrenomController->setHint(nameHint);
    m_nomPrenomController->setToolTip(nameHint);
    m_posteController = new core::ui::FilledTextField(QStringLiteral("Poste"), postIcon, style, m_form);
    m_posteController->setObjectName(QStringLiteral("posteField"));
    m_posteController->setHint(QStringLiteral("Ex: Pasteur, Trésorier, Secrétaire"));
    m_posteController->setToolTip(m_posteController->hint());

    core::ui::FilledButtonLook look;
    look.font = theme::font(kPoppins, 16, QFont::Bold);
    look.foreground = theme::kGrey900;
    look.background = theme::kAmber;
    look.hover = theme::kAmber600;
    look.pressed = look.hover;
    look.disabled = theme::kGrey300;
    look.radius = 12;
    look.minimumSize = QSize(0, 50);
    look.fullWidth = true;
    // While the save runs a white ring alone stands in place of the label.
    look.ring = Qt::white;
    // The label stays empty until the derived form sets it, because it depends on whether the
    // church is known.
    m_saveButton = new core::ui::FilledButton(QString(), look, m_form);
    m_saveButton->setObjectName(QStringLiteral("enregistrerButton"));

    m_scroll = core::ui::transparentScrollArea(QStringLiteral("boardFormScroll"), this);
    m_scroll->setWidget(m_form);
    column->addWidget(m_scroll, 1);
}

QSize BoardMemberForm::sizeHint() const
{
    // Held between 400 and 600 wide and 500 and 700 high, as the window allows.
    const QWidget* w = window();
    // The window's size counts only when it belongs to another widget. If the form were its own
    // window, its hint would depend on its own current size. A window 500 wide leaves 420 for the
    // form; one 450 wide leaves 370, which is raised to 400.
    const int roomWidth = w && w != this ? w->width() - 80 : 600;
    const int roomHeight = w && w != this ? w->height() - 48 : 700;
    const int height = kBoardFormHeaderHeight + m_form->sizeHint().height();
    // The height follows the content within the room there is: 520 of form plus 56 of header ask
    // for 576, and a window 600 high cuts that to 552. The scroll area takes up the rest.
    return {qBound(400, qMin(600, roomWidth), 600), qBound(500, qMin(height, roomHeight), 700)};
}

void BoardMemberForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 15, 15);
    painter.fillPath(card, theme::kGrey50);
    // The header's rectangle has square corners; clipping to the card gives it the rounded ones at
    // the top.
    painter.setClipPath(card);
    painter.fillRect(m_header->geometry(), theme::kBlueDeep);
}

// Covers the two text fields alone. The photo is optional and has its own checks, and the church
// is tested before this is called.
bool BoardMemberForm::validateFields()
{
    return core::ui::FormRules()
        .add(m_nomPrenomController, core::ui::textOf(m_nomPrenomController),
             {core::ui::required(kBoardFieldRequired)})
        .add(m_posteController, core::ui::textOf(m_posteController),
             {core::ui::required(kBoardFieldRequired)})
        .run();
}

// Sets the flag and the ring but neither the label nor the enabled state, so the entry form calls
// updateSaveButton right after it.
void BoardMemberForm::setSaving(bool saving)
{
    m_isSaving = saving;
    m_saveButton->setBusy(saving);
}

// Says nothing once the dialog has finished, so a message meant to be seen must be shown before
// close().
void BoardMemberForm::showMessage(const QString& message, const QColor& colour)
{
    if (!isClosed())
        core::ui::showFloatingSnackBar(this, message, colour);
}

// Hands the result to the surrounding dialog; a form that stands in no dialog is left as it is.
void BoardMemberForm::close(const std::optional<QVariant>& result)
{
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(result);
}

// A form outside any dialog counts as closed. Its messages are then suppressed, and picked photos
// and save answers are ignored.
bool BoardMemberForm::isClosed() const
{
    const auto* dialog = core::ui::OverlayDialog::of(this);
    return !dialog || dialog->isFinished();
}

// --- BoardMemberEntryForm ---

BoardMemberEntryForm::BoardMemberEntryForm(BoardEntrySetup setup, QWidget* parent)
    : BoardMemberForm(setup.title, setup.nameHint, setup.nameIcon, setup.postIcon, parent),
      m_setup(std::move(setup))
{
    // The parameter has been moved into m_setup by now, so the member is read from here on. The
    // base class took its texts earlier, since bases are initialised before members.
    setObjectName(m_setup.objectName);
    auto* intro = new QLabel(m_setup.intro);
    intro->setTextFormat(Qt::PlainText);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    intro->setFont(theme::font(kPoppins, 15));
    intro->setStyleSheet(core::ui::textColourStyle(theme::kSecondaryText));
    formColumn()->addWidget(intro);
    m_photoCard = new BoardPhotoCard(this);
    connect(m_photoCard, &QPushButton::clicked, this, &BoardMemberEntryForm::_getImage);
    formColumn()->addWidget(m_photoCard);
    formColumn()->addWidget(m_nomPrenomController);
    formColumn()->addWidget(m_posteController);
    formColumn()->addSpacing(8);
    formColumn()->addWidget(m_saveButton);
    formColumn()->addStretch(1);
    connect(m_saveButton, &QPushButton::clicked, this, &BoardMemberEntryForm::_enregistrerMembre);
    // The church has not been read yet at this point, so the button starts disabled but with its
    // usual label.
    updateSaveButton();
    // Read once the form stands in its dialog, so that its message has a window to show in.
    QTimer::singleShot(0, this, &BoardMemberEntryForm::_recupererNomEglise);
}

// Sets label and enabled state from three facts: whether a save runs, whether the church was read,
// and whether it has a name. The label about a missing church waits for the reading, so that it
// does not flash up while the form opens.
void BoardMemberEntryForm::updateSaveButton()
{
    const bool known = m_church.isNamed();
    // While the save runs the ring stands alone; the label comes back with the answer.
    if (!isSaving())
        m_saveButton->setText(m_churchLoaded && !known ? QStringLiteral("Nom église manquant")
                                                       : QStringLiteral("Enregistrer le Membre"));
    m_saveButton->setEnabled(!isSaving() && m_churchLoaded && known);
}

void BoardMemberEntryForm::_recupererNomEglise()
{
    m_church = core::SessionChurch::current();
    // Set even when no name was found: this is what tells "not read yet" from "read and missing"
    // in updateSaveButton.
    m_churchLoaded = true;
    if (const std::optional<QString> church = m_church.name()) {
        core::diag(QStringLiteral("Nom de l'église récupéré: ") + *church);
    } else {
        core::diag(QStringLiteral("Nom de l'église non trouvé localement ou est vide."));
        showMessage(
            QStringLiteral("Nom de l'église non disponible. Veuillez vérifier votre connexion ou vous "
                           "reconnecter."),
            theme::kOrange);
    }
    updateSaveButton();
}

// Checks the picked file at once and keeps its path and preview only when it passes. Cancelling or
// picking a refused file leaves the former choice in place.
void BoardMemberEntryForm::_getImage()
{
    QPointer<BoardMemberEntryForm> self(this);
    core::imagePicker().pickImage(
        this, core::photoFilePatterns(), [self](const std::optional<QString>& path) {
            // The picker may answer after the form was destroyed or its dialog finished; both are
            // tested before anything is touched.
            if (!self || self->isClosed())
                return;
            if (!path) {
                core::diag(QStringLiteral("Sélection d'image annulée."));
                self->showMessage(QStringLiteral("Aucune photo sélectionnée."), theme::kBlueGrey);
                return;
            }
            QFile file(*path);
            if (!file.open(QIODevice::ReadOnly)) {
                self->showMessage(QStringLiteral("Le fichier image sélectionné est introuvable."),
                                  theme::kRedBright);
                return;
            }
            // Told now, before anything is sent; the photo chosen before, if any, stays.
            QImage preview;
            // Reading one byte past the limit is enough to recognise a file that is too large,
            // without loading all of it.
            if (const std::optional<QString> refusal =
                    core::photoRefusal(file.read(core::kMaxPhotoBytes + 1), &preview)) {
                self->showMessage(*refusal, theme::kRedBright);
                return;
            }
            core::diag(QStringLiteral("Image sélectionnée: ") + *path);
            // The path is kept, not the bytes: the file is read again when saving, and the preview
            // serves the card alone.
            self->m_photoPath = *path;
            self->m_photoCard->setImage(preview);
        });
}

// Runs in a fixed order: guards, saving state, fields, photo, request. Before the saving state is
// set a failure can simply return; after it, each early exit goes through `stop`, or the button
// would keep its ring and stay disabled.
void BoardMemberEntryForm::_enregistrerMembre()
{
    // Keeps a second trigger from sending the same member twice while the first request is under
    // way.
    if (isSaving())
        return;
    // Also ensures that name() holds a value when it is dereferenced for the fields below.
    if (!m_church.isNamed()) {
        showMessage(QStringLiteral("Le nom de l'église est manquant. Impossible d'enregistrer le membre."),
                    theme::kOrange);
        return;
    }
    if (!validateFields()) {
        showMessage(m_setup.incomplete, theme::kOrange);
        return;
    }
    setSaving(true);
    updateSaveButton();
    // The log lines below pick these entries by position, so a change of order must be made there
    // as well.
    const core::Fields fields{
        {QStringLiteral("nom_prenom"), m_nomPrenomController->text()},
        {QStringLiteral("poste"), m_posteController->text()},
        {QStringLiteral("eglise_locale"), *m_church.name()},
    };
    core::diag(QStringLiteral("Valeur de nom_prenom envoyée: ") + fields.at(0).second);
    core::diag(QStringLiteral("Valeur de poste envoyée: ") + fields.at(1).second);
    core::diag(QStringLiteral("Valeur de eglise_locale envoyée: ") + fields.at(2).second);

    QList<core::FilePart> files;
    // Ends an attempt that failed before sending: the button becomes usable again and the typed
    // text and the chosen photo stay.
    const auto stop = [this](const QString& message) {
        setSaving(false);
        updateSaveButton();
        showMessage(message, theme::kRedBright);
    };
    // Having no photo is not an error: the list of files stays empty and the member is sent
    // without one. A photo that was chosen but can no longer be read stops the save, so that a
    // member is not stored without the picture the user expects.
    if (!m_photoPath) {
        core::diag(QStringLiteral("Aucun fichier image sélectionné pour l'upload."));
    } else if (!QFileInfo::exists(*m_photoPath)) {
        core::diag(QStringLiteral("Fichier image introuvable: ") + *m_photoPath);
        stop(QStringLiteral("Le fichier image sélectionné est introuvable."));
        return;
    } else {
        QFile file(*m_photoPath);
        if (!file.open(QIODevice::ReadOnly)) {
            core::diag(QStringLiteral("Erreur lors de la préparation de l'image: ") + file.errorString());
            stop(QStringLiteral("Erreur lors de la préparation de l'image pour l'upload."));
            return;
        }
        core::FilePart part;
        part.field = QStringLiteral("photo");
        // Sends the bare file name, without the folders of the user's machine.
        part.fileName = QFileInfo(*m_photoPath).fileName();
        part.contentType = QStringLiteral("application/octet-stream");
        // Read up to one byte past the limit, as at selection, so that a file grown since then is
        // still noticed.
        part.content = file.read(core::kMaxPhotoBytes + 1);
        // The file may have changed since it was chosen: the backend's checks are made again here.
        if (const std::optional<QString> refusal = core::photoRefusal(part.content)) {
            stop(*refusal);
            return;
        }
        files.append(part);
    }

    saveBoardMember(m_setup.routes, fields, files, this, [this](const core::Outcome<BoardAnswer>& outcome) {
        // When the dialog was closed during the save, the answer is not shown here and the fields
        // are left alone.
        if (isClosed())
            return;
        // The form is made usable again for every outcome, before success and failure part ways.
        setSaving(false);
        updateSaveButton();
        if (outcome) {
            const QString saved = QStringLiteral("Membre enregistré avec succès ! 🎉");
            // For the Youth family the form stays open behind a success dialog that shows the
            // backend's message, or the fixed text if there is none, and closes when that dialog
            // does. Other families get the fixed text and close at once.
            if (m_setup.family == Family::Youth) {
                _showSuccessDialog(outcome.value().message.value_or(saved));
                _effacerChamps();
                return;
            }
            // Must come before close(), since showMessage is silent once the dialog has finished.
            showMessage(saved, theme::kSuccess);
            _effacerChamps();
            // The result true tells whoever opened the dialog that a member was added.
            close(true);
            return;
        }
        const core::Problem& problem = outcome.problem();
        const QString unreadable = QStringLiteral("Réponse serveur invalide ou vide.");
        // Gives each kind of problem its own wording, from which text() picks by the problem at
        // hand. An unreadable body and a body of the wrong shape share one sentence.
        const core::FailureTexts texts{
            .general = QStringLiteral("Une erreur est survenue lors de l'enregistrement."),
            .connection = core::fixedWords(
                QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion Internet.")),
            .transport =
                [](const core::Problem& p) {
                    return QStringLiteral("Une erreur inattendue est survenue: ") + p.errorText;
                },
            .status =
                [youth = m_setup.family == Family::Youth](const core::Problem& p) {
                    // Both families name the status; Youth adds the refusal's words. A 500 without
                    // a usable message reads "Code: 500. Message: Erreur inconnue." there and ends
                    // after the code elsewhere.
                    return QStringLiteral("Impossible de se connecter au serveur. Code: ") + p.statusText() +
                           (youth ? QStringLiteral(". Message: ") +
                                        core::refusalWords(p, QStringLiteral("Erreur inconnue."))
                                  : QString());
                },
            .notJson = core::fixedWords(unreadable),
            .shape = core::fixedWords(unreadable),
            // A refusal whose message is no text.
            .otherwise = core::fixedWords(QStringLiteral("Une erreur inattendue est survenue: ") +
                                          QStringLiteral("le message de la réponse n'est pas un texte.")),
            .write = true,
        };
        // True when a body came back and was judged, be it a refusal in words or unusable JSON. It
        // selects the colour of the message alone.
        const bool answerRead = problem.refusedInWords() || problem.kind == core::ProblemKind::NotJson ||
                                problem.kind == core::ProblemKind::Shape;
        if (problem.kind == core::ProblemKind::NotJson || problem.kind == core::ProblemKind::Shape)
            core::diag(QStringLiteral("Erreur de décodage JSON: ") + problem.description);
        // A reply that was read is told in the page's red; the line, a status and a refusal that
        // could not be read in the brighter one.
        showMessage(texts.text(problem), answerRead ? theme::kRedAccent : theme::kRedBright);
        // The dialog is told of the failure as well, after the message; the form stays open with
        // its content for another try.
        core::ui::OverlayDialog::noteWriteFailure(this, problem);
    });
}

// Clears the path together with the preview. If the path were kept, the card would look empty
// while the next save still sent the old photo.
void BoardMemberEntryForm::_effacerChamps()
{
    m_nomPrenomController->setText(QString());
    m_posteController->setText(QString());
    m_photoPath.reset();
    m_photoCard->setImage(QImage());
}

// Does not wait for the user: it returns at once and _effacerChamps runs behind the dialog.
void BoardMemberEntryForm::_showSuccessDialog(const QString& message)
{
    core::ui::SuccessDialogOptions options;
    options.message = message;
    options.titleFont = theme::font(kPoppins, 22, QFont::Bold);
    options.messageFont = theme::font(kPoppins, 16);
    options.okFont = theme::font(kPoppins, 16, QFont::Bold);
    // The form can be destroyed while the success dialog is open, so the callback holds a guarded
    // pointer instead of `this`.
    QPointer<BoardMemberEntryForm> self(this);
    core::ui::showSuccessDialog(this, options, [self](const std::optional<QVariant>&) {
        // "OK" closes the form too, when it is still open.
        if (self && !self->isClosed())
            self->close(true);
    });
}

} // namespace shared
