/*
 * Builds the card in which a member is entered or changed, and holds what its concrete forms
 * share: the fields, their rules, the photo pick, the failure wording and the closing. A click on
 * the save button reaches the derived form's submit(), which can draw on fieldRules(),
 * memberEntry() and photoPart() and show progress with setBusy(). The picked photo lives in two
 * places, a path for sending and an image for display, which are set and cleared together here.
 * closeRoute() marks the form closed before it ends the dialog, so a late answer from the picker
 * is dropped.
 */
#include "members/FideleForm.h"

#include "members/FidelePhoto.h"
#include "members/FormValidators.h"

#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/PhotoFile.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

const QString kRequired = QStringLiteral("Ce champ est requis.");
// Shared by two rules in fieldRules(), one for nom and one for prenom, so a single empty field of
// the two is enough to bring it up.
const QString kNameRequired = QStringLiteral("Le nom ou prénom est requis.");

} // namespace

// ---------------------------------------------------------------------------------------------

PhotoCircle::PhotoCircle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("photoCircle"));
    // paintEvent draws with the same 130 and its half, 65, written out as numbers; a new size has
    // to be changed there too.
    setFixedSize(130, 130);
    m_camera = new QToolButton(this);
    m_camera->setObjectName(QStringLiteral("cameraButton"));
    m_camera->setAccessibleName(QStringLiteral("Choisir une photo"));
    m_camera->setToolTip(QStringLiteral("Choisir une photo"));
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setIcon(theme::icon(QStringLiteral("camera_alt"), 20, Qt::white));
    m_camera->setIconSize(QSize(20, 20));
    m_camera->setFixedSize(38, 38);
    // The radius of 19 is half the button's fixed 38 pixels, which is what makes it round.
    m_camera->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 2px solid white; "
                                           "border-radius: 19px; }"
                                           "QToolButton:hover { background: %2; }")
                                .arg(theme::kFormAccent.name(), theme::kBlueHover.name()));
    // Needs the fixed size set above, since width() and height() are read here once: 130 - 38 - 2
    // puts the button at (90, 90), two pixels off the lower right corner.
    m_camera->move(width() - 38 - 2, height() - 38 - 2);
}

// A null image is allowed and brings the placeholder back, which is how _clearFields() empties the
// circle.
void PhotoCircle::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PhotoCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 130, 130);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!m_image.isNull()) {
        painter.setClipPath(clip);
        // The photo is scaled until it covers the whole circle, then centred, so the longer side
        // is cut and nothing is distorted. A 400 x 200 photo becomes 260 x 130 and starts at x =
        // 65 - 130 = -65, losing 65 pixels on either side.
        const QSizeF size = QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, m_image);
        return;
    }
    // Reached without a photo only: a grey disc with the 60 pixel sign centred on it, its corner
    // at 65 - 30 = 35. The pixmap is asked for at the screen's pixel ratio so that it stays sharp
    // on dense screens.
    painter.fillPath(clip, core::theme::kGrey300);
    painter.drawPixmap(
        QPointF(65 - 30, 65 - 30),
        theme::iconPixmap(QStringLiteral("person_add"), 60, core::theme::kGrey600, devicePixelRatioF()));
}

// ---------------------------------------------------------------------------------------------

FideleForm::FideleForm(const QString& title, const QString& saveLabel, const QString& church,
                       bool phoneRequired, qreal radius, QWidget* parent)
    : QWidget(parent), m_phoneRequired(phoneRequired), m_radius(radius)
{
    // Lets what lies behind the card show at its corners, which paintEvent leaves unpainted
    // outside the rounded rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Heading: title, logo, close, over a rule. It stays above what scrolls, so that the title and the
    // way out show wherever the fields are scrolled to (the save button at their end, after a refusal).
    m_heading = new QWidget(this);
    m_heading->setObjectName(QStringLiteral("formHeading"));
    auto* headingColumn = new QVBoxLayout(m_heading);
    headingColumn->setContentsMargins(24, 20, 24, 0);
    headingColumn->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titleLabel = new core::ui::ElidedLabel(title, m_heading);
    titleLabel->setMinimumWidth(80);
    titleLabel->setObjectName(QStringLiteral("formTitle"));
    titleLabel->setFont(theme::font(kPoppins, 26, QFont::Bold));
    titleLabel->setStyleSheet(core::ui::textColourStyle(theme::kFormAccent));
    header->addWidget(titleLabel, 1);
    auto* logo = new QLabel(m_heading);
    logo->setObjectName(QStringLiteral("formLogo"));
    const QPixmap logoPixmap(QStringLiteral(":/assets/logo2.png"));
    if (!logoPixmap.isNull()) {
        // The logo is scaled in device pixels and then tagged with the ratio, so it takes 40 units
        // of height in the layout at any density: at a ratio of 1.5 it is 60 pixels high, shown as
        // 40.
        const qreal dpr = devicePixelRatioF();
        QPixmap scaled = logoPixmap.scaledToHeight(qRound(40 * dpr), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        logo->setPixmap(scaled);
    }
    header->addWidget(logo);
    m_close = new QToolButton(m_heading);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(theme::icon(QStringLiteral("close"), 24, core::theme::kGrey700));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(40, 40);
    m_close->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba($black, 20); }")));
    // The lambda drops the bool that clicked carries, so the dialog ends without a result. Closing
    // does not look at m_busy and therefore also works during a save.
    connect(m_close, &QToolButton::clicked, this, [this] { closeRoute(); });
    header->addWidget(m_close);
    headingColumn->addLayout(header);
    headingColumn->addSpacing(12);
    auto* divider = new QFrame(m_heading);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(theme::kDivider.name()));
    headingColumn->addWidget(divider);
    outer->addWidget(m_heading);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("formScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so with the horizontal bar switched off the
    // fields shrink with the card as far as their minimum widths allow.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card paints itself white with rounded corners: nothing inside paints over it. The bar is
    // the slim one of every form.
    m_scroll->setStyleSheet(
        QStringLiteral(
            "QScrollArea, QScrollArea > QWidget > QWidget#formContent { background: transparent; }") +
        core::ui::thinScrollBarStyle());
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // and deletes it.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);

    m_photo = new PhotoCircle(m_content);
    column->addWidget(m_photo, 0, Qt::AlignHCenter);
    connect(m_photo->cameraButton(), &QToolButton::clicked, this, &FideleForm::_pickImage);
    column->addSpacing(20);

    const core::ui::FieldStyle style = core::ui::registerFieldStyle();
    // Only creates the field and stores it in the member passed by address; the caller places it
    // in a layout, so that fields can stand alone or share a row.
    const auto addField = [&](core::ui::FilledTextField** field, const QString& label, const QString& icon,
                              const QString& name) {
        *field = new core::ui::FilledTextField(label, icon, style, m_content);
        (*field)->setObjectName(name);
    };

    core::ui::FieldStyle churchStyle = style;
    churchStyle.textFont = theme::font(kPoppins, 15, QFont::Bold);
    churchStyle.textColor = theme::kFormAccent;
    m_eglise = new core::ui::FilledTextField(QStringLiteral("Église Locale"), QStringLiteral("location_on"),
                                             churchStyle, m_content);
    m_eglise->setObjectName(QStringLiteral("egliseField"));
    m_eglise->setText(church);
    // The church is for display: it cannot be edited, and memberEntry() takes the church as an
    // argument instead of reading it back from here.
    m_eglise->edit()->setReadOnly(true);
    // setText leaves the cursor at the end, which would scroll a long name to its last letters;
    // this shows its beginning.
    m_eglise->edit()->setCursorPosition(0);
    column->addWidget(m_eglise);
    column->addSpacing(16);

    m_civilite = new core::ui::ChoiceField(
        QStringLiteral("Civilité"), QStringLiteral("person"),
        core::ui::ChoiceField::sameValues(
            {QStringLiteral("Enfant"), QStringLiteral("Femme"), QStringLiteral("Homme")}),
        core::ui::registerChoiceLook(), QStringLiteral("Sélectionner la civilité"), m_content);
    m_civilite->setObjectName(QStringLiteral("civiliteField"));
    addField(&m_nom, QStringLiteral("Nom"), QStringLiteral("badge"), QStringLiteral("nomField"));
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(16);
    // Top alignment keeps the two fields level when one of them becomes taller than the other. The
    // equal stretch of 1 gives them the same share of the row.
    firstRow->addWidget(m_civilite, 1, Qt::AlignTop);
    firstRow->addWidget(m_nom, 1, Qt::AlignTop);
    column->addLayout(firstRow);
    column->addSpacing(16);

    addField(&m_prenom, QStringLiteral("Prénom"), QStringLiteral("badge"), QStringLiteral("prenomField"));
    column->addWidget(m_prenom);
    column->addSpacing(16);
    addField(&m_profession, QStringLiteral("Profession"), QStringLiteral("work"),
             QStringLiteral("professionField"));
    column->addWidget(m_profession);
    column->addSpacing(16);

    addField(&m_telephone, QStringLiteral("Téléphone"), QStringLiteral("phone"),
             QStringLiteral("telephoneField"));
    // A hint for on-screen keyboards only. It does not filter what is typed or pasted; the check
    // on the number is the rule in fieldRules().
    m_telephone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addField(&m_domicile, QStringLiteral("Domicile"), QStringLiteral("home"),
             QStringLiteral("domicileField"));
    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(16);
    secondRow->addWidget(m_telephone, 1, Qt::AlignTop);
    secondRow->addWidget(m_domicile, 1, Qt::AlignTop);
    column->addLayout(secondRow);
    column->addSpacing(16);

    addField(&m_responsabilite, QStringLiteral("Responsabilité"), QStringLiteral("verified_user"),
             QStringLiteral("responsabiliteField"));
    column->addWidget(m_responsabilite);
    column->addSpacing(16);

    m_baptise = new core::ui::ChoiceField(
        QStringLiteral("Baptisé"), QStringLiteral("waves"),
        core::ui::ChoiceField::sameValues({QStringLiteral("Oui"), QStringLiteral("Non")}),
        core::ui::registerChoiceLook(), QStringLiteral("Sélectionner si baptisé"), m_content);
    m_baptise->setObjectName(QStringLiteral("baptiseField"));
    column->addWidget(m_baptise);
    column->addSpacing(28);

    core::ui::FilledButtonLook saveLook;
    saveLook.font = theme::font(kPoppins, 16, QFont::Bold);
    saveLook.background = theme::kFormAccent;
    saveLook.hover = core::theme::kBlueHover;
    saveLook.pressed = core::theme::kBlueHover;
    saveLook.disabled = core::theme::kBlueLight;
    saveLook.radius = 12;
    saveLook.paddingH = 32;
    saveLook.minimumSize = QSize(240, 52);
    saveLook.fullWidth = false;
    saveLook.ringStroke = 2.5;
    m_save = new core::ui::FilledButton(saveLabel, saveLook, m_content);
    m_save->setObjectName(QStringLiteral("saveButton"));
    // The busy check keeps a second click from starting another save while one is running.
    // submit() is pure virtual here, so it may be called from a click, after construction, but not
    // from this constructor.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            submit();
    });
    column->addWidget(m_save, 0, Qt::AlignHCenter);
    // Takes up the spare height when the card is taller than its content, so the fields stay
    // together at the top.
    column->addStretch(1);
}

QSize FideleForm::sizeHint() const
{
    // Adds up the heading and the full content, because a scroll area's own size hint is capped
    // and would make the dialog shorter than the fields need. Both widgets exist from the
    // constructor on.
    return {700, m_heading->sizeHint().height() + m_content->sizeHint().height() + 2};
}

void FideleForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, Qt::white);
}

// Builds a new table at each call, so a derived form can add its own rules to the result without
// affecting the next run.
core::ui::FormRules FideleForm::fieldRules() const
{
    core::ui::FormRules rules;
    rules.add(m_civilite, core::ui::choiceOf(m_civilite), {core::ui::required(kRequired)})
        .add(m_nom, core::ui::textOf(m_nom), {core::ui::required(kNameRequired)})
        .add(m_prenom, core::ui::textOf(m_prenom), {core::ui::required(kNameRequired)})
        .add(m_profession, core::ui::textOf(m_profession), {core::ui::required(kRequired)});
    // Added between profession and domicile to keep the order of the fields on the card. When the
    // phone is not required it gets no rule at all, so even a number that was filled in goes
    // unchecked here.
    if (m_phoneRequired)
        rules.add(m_telephone, core::ui::textOf(m_telephone),
                  {core::ui::checked(&FormValidators::validatePhone)});
    rules.add(m_domicile, core::ui::textOf(m_domicile), {core::ui::required(kRequired)})
        .add(m_responsabilite, core::ui::textOf(m_responsabilite), {core::ui::required(kRequired)})
        .add(m_baptise, core::ui::choiceOf(m_baptise), {core::ui::required(kRequired)});
    return rules;
}

core::FailureTexts FideleForm::saveFailureTexts(const QString& refusalLeadIn)
{
    // Static because the lambdas below run after this function has returned; they capture nothing
    // and can still reach it.
    static const QString unexpected = QStringLiteral("Une erreur inattendue est survenue: ");
    return {
        .general = core::unexplainedRefusalText(),
        .refusalLeadIn = refusalLeadIn,
        .messageForm = core::MessageForm::TextOnly,
        .connection =
            [](const core::Problem&) {
                return QStringLiteral("Impossible de se connecter au serveur. Vérifiez votre "
                                      "connexion internet ou l'adresse du serveur.");
            },
        .protocol =
            [](const core::Problem&) { return QStringLiteral("Erreur HTTP lors de l'envoi des données."); },
        .transport = [](const core::Problem& p) { return unexpected + p.errorText; },
        .status =
            [](const core::Problem& p) {
                // The reply's body is appended whole, as the server sent it, after the status in
                // brackets.
                return QStringLiteral("Erreur serveur (") + p.statusText() + QStringLiteral("): ") + p.body;
            },
        .otherwise = [](const core::Problem& p) { return unexpected + p.description; },
        .write = true,
    };
}

// The flag and the button change together: the flag is what the click handler and isBusy() read,
// the button only shows it.
void FideleForm::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

void FideleForm::closeRoute(const std::optional<QVariant>& result)
{
    // Set first, so that a picker answer arriving while the dialog is going away finds the form
    // closed and changes nothing.
    m_closed = true;
    if (m_mayHaveSaved && m_onMayHaveSaved) {
        // Cleared before the hook runs, so that a second closeRoute(), even one caused by the hook
        // itself, does not run it again. After noteSaved() the flag is already down and the hook
        // is skipped.
        m_mayHaveSaved = false;
        m_onMayHaveSaved();
    }
    // Comes last, since ending the dialog may take the form with it; no member is touched
    // afterwards. A form that no dialog holds is just marked closed.
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(result);
}

// Texts go out as they stand in the fields, without trimming. A choice that was not made becomes
// an empty text, so the rules of fieldRules() have to run first if that is to be refused.
api::FideleEntry FideleForm::memberEntry(const QString& church) const
{
    return {
        .nom = m_nom->text(),
        .prenom = m_prenom->text(),
        .profession = m_profession->text(),
        .egliseLocale = church,
        .telephone = m_telephone->text(),
        .domicile = m_domicile->text(),
        .responsabilite = m_responsabilite->text(),
        .baptise = m_baptise->value().value_or(QString()),
        .civilite = m_civilite->value().value_or(QString()),
    };
}

std::optional<core::FilePart> FideleForm::photoPart() const
{
    // Depends on the picked path alone: an image shown through setPreview() without a pick leaves
    // the path unset, so no photo is sent for it.
    if (!m_photoPath)
        return std::nullopt;
    return core::photoFilePart(*m_photoPath);
}

// Empties what belongs to one member and leaves the church field as it is, ready for the next
// entry.
void FideleForm::_clearFields()
{
    for (core::ui::FilledTextField* field :
         {m_nom, m_prenom, m_profession, m_telephone, m_domicile, m_responsabilite})
        field->setText(QString());
    m_baptise->setValue(std::nullopt);
    m_civilite->setValue(std::nullopt);
    // Has to go along with the image below; a path left behind would send the previous member's
    // photo with the next one.
    m_photoPath.reset();
    m_photo->setImage(QImage());
}

void FideleForm::setPreview(const QImage& image)
{
    m_photo->setImage(image);
}

void FideleForm::_pickImage()
{
    // The answer may come after the form was destroyed, so the callback holds a guarded pointer,
    // not `this`. The pointer covers a deleted form, m_closed one that is closed but still exists.
    QPointer<FideleForm> self(this);
    core::imagePicker().pickImage(this, photoFilePatterns(), [self](const std::optional<QString>& path) {
        if (!self || self->m_closed || !path)
            return;
        // Told now, before anything is sent; the photo picked before, if any, stays.
        QImage preview;
        // The check also fills the preview. Path and image are stored only once it has passed, so
        // the photo shown is the photo that will be sent.
        if (const std::optional<QString> refusal = core::checkPickedPhoto(*path, &preview)) {
            self->photoPickFailed(*refusal);
            return;
        }
        self->m_photoPath = *path;
        self->setPreview(preview);
    });
}

} // namespace members
