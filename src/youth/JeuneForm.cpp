/*
 * Provides the frame on which the youth forms are built: photo circle, field column, save button
 * and the sending of the result. A derived form adds its fields through addTextField and
 * addChoiceField and implements submit(), which the save button calls. The photo takes its own
 * path: the circle opens the source sheet, the chosen source hands a path to _pickImage, and
 * m_photoPath keeps it until sendJeune turns it into a file part. m_busy blocks the save button
 * from the moment a derived form sets it until sendJeune clears it on success or failure.
 */
#include "youth/JeuneForm.h"

#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/Camera.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/PhotoCheck.h"
#include "core/platform/PhotoFile.h"
#include "core/session/ChurchName.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormLook.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

QToolButton* jeuneSourceEntry(const QString& icon, const QString& label, const QString& name, QWidget* parent)
{
    auto* entry = new QToolButton(parent);
    entry->setObjectName(name);
    entry->setText(label);
    entry->setIcon(theme::icon(icon, 24, theme::kIndigo));
    entry->setIconSize(QSize(24, 24));
    entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry->setFont(theme::font(theme::kPoppins, 15));
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setMinimumHeight(48);
    entry->setCursor(Qt::PointingHandCursor);
    // The template goes through theme::sheet first, as `$grey200` means nothing to Qt's own style
    // sheets; .arg then puts the text colour in place of %1.
    entry->setStyleSheet(
        theme::sheet(
            QStringLiteral("QToolButton { border: none; text-align: left; padding: 0 16px; color: %1; }"
                           "QToolButton:hover { background: $grey200; }"))
            .arg(theme::kOnSurface.name()));
    return entry;
}

} // namespace

JeuneForm::JeuneForm(int photoRadius, const QString& saveLabel, QWidget* parent) : QWidget(parent)
{
    // The form fills its dialog and scrolls there with the slim bar of every form.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("jeuneFormScroll"), this);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(14);

    // The photo circle: tapped, it offers its two sources.
    auto* photoButton = new QToolButton(content);
    photoButton->setObjectName(QStringLiteral("photoButton"));
    photoButton->setAccessibleName(QStringLiteral("Choisir une photo"));
    photoButton->setToolTip(QStringLiteral("Choisir une photo"));
    photoButton->setCursor(Qt::PointingHandCursor);
    // The radius becomes a square button of twice its size: 50 gives 100 by 100, and the image
    // inside covers all of it.
    photoButton->setFixedSize(2 * photoRadius, 2 * photoRadius);
    photoButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_photo = new core::ui::NetworkImage(photoButton);
    m_photo->setObjectName(QStringLiteral("photoCircle"));
    m_photo->setCircular(true);
    // The image lies over the whole button, so the mouse has to pass through it to reach the
    // button, whose click opens the sheet.
    m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_photo->setGeometry(0, 0, 2 * photoRadius, 2 * photoRadius);
    m_photo->setFallback([](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kIndigo50);
        painter.drawEllipse(rect);
        // The icon takes 45% of the circle's width, cut to a whole number, and is centred: a width
        // of 100 gives a side of 45, drawn from 22.5 left of and above the centre.
        const int side = int(rect.width() * 0.45);
        painter.drawPixmap(QPointF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0),
                           theme::iconPixmap(QStringLiteral("add_a_photo"), side, theme::kIndigo));
    });
    connect(photoButton, &QToolButton::clicked, this, &JeuneForm::openSourceSheet);
    column->addWidget(photoButton, 0, Qt::AlignHCenter);

    // This layout takes its place while still empty. Fields added later by a derived form
    // therefore land between the photo and the save button.
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(14);
    column->addLayout(m_fields);

    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 16, QFont::DemiBold);
    look.background = theme::kIndigo;
    look.hover = theme::kIndigo600;
    look.pressed = theme::kIndigo700;
    look.disabled = theme::kIndigo200;
    look.radius = 12;
    look.minimumSize = QSize(220, 50);
    m_save = new core::ui::FilledButton(saveLabel, look, content);
    m_save->setObjectName(QStringLiteral("saveButton"));
    // submit() is virtual and called at the click, not during construction, so the derived form's
    // version is in place by then. While m_busy is set the click does nothing.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            submit();
    });
    column->addWidget(m_save);
    // Takes up the spare height, so the form stays at the top of a tall dialog.
    column->addStretch(1);
    // The scroll area takes ownership of `content`, which was created without a parent. Its layout
    // must be set before this call, or the content would not show.
    scroll->setWidget(content);
    // The session is read once the form is in place.
    QMetaObject::invokeMethod(this, &JeuneForm::_loadEgliseLocale, Qt::QueuedConnection);
}

// Runs from the event loop after the constructor has returned; until then m_egliseLocale holds its
// loading() value.
void JeuneForm::_loadEgliseLocale()
{
    m_egliseLocale = core::SessionChurch::current();
}

void JeuneForm::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

// Only the path is kept after a pick, so a file moved or deleted since then shows up here, at save
// time, and not earlier.
QList<core::FilePart> JeuneForm::photoParts() const
{
    if (!m_photoPath)
        return {};
    return {core::photoFilePart(*m_photoPath)};
}

// The plain finish() used elsewhere gives no result; the true passed here marks the end of a save
// that went through.
void JeuneForm::closeWithSuccess()
{
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(true);
}

// Builds the small sheet with the two photo sources and shows it over the form. The sheet is
// created without a parent and handed to OverlayDialog::show.
void JeuneForm::openSourceSheet()
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("sourceSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QStringLiteral("#sourceSheet { background: white; border-radius: 16px; }"));
    sheet->setFixedWidth(360);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 12, 0, 12);
    auto* gallery = jeuneSourceEntry(QStringLiteral("photo_library"), QStringLiteral("Galerie"),
                                     QStringLiteral("sourceGallery"), sheet);
    auto* cameraEntry = jeuneSourceEntry(QStringLiteral("photo_camera"), QStringLiteral("Appareil photo"),
                                         QStringLiteral("sourceCamera"), sheet);
    column->addWidget(gallery);
    column->addWidget(cameraEntry);
    QPointer<JeuneForm> self(this);
    // Each entry closes the sheet at once and starts the pick without waiting for it.
    const auto choose = [self, sheet](Source source) {
        if (auto* dialog = core::ui::OverlayDialog::of(sheet))
            dialog->finish();
        if (self)
            self->_pickImage(source);
    };
    connect(gallery, &QToolButton::clicked, sheet, [choose] { choose(Source::Gallery); });
    connect(cameraEntry, &QToolButton::clicked, sheet, [choose] { choose(Source::Camera); });
    core::ui::OverlayDialog::show(this, sheet);
}

// Both sources end in `picked`, which sorts out three cases: an error or a refused photo is
// reported, no path and no error means the user gave up and nothing is said, and an accepted photo
// replaces the one before.
void JeuneForm::_pickImage(Source source)
{
    // The user may take a long time to pick, and the form can be destroyed meanwhile; the weak
    // pointer lets a late answer end quietly.
    QPointer<JeuneForm> self(this);
    const auto picked = [self](const std::optional<QString>& path, const QString& error) {
        if (!self)
            return;
        QString why = error;
        QImage preview;
        if (path && why.isEmpty()) {
            // The check also fills `preview`, so an accepted photo is ready to show without being
            // loaded again here.
            if (const std::optional<QString> refusal = core::checkPickedPhoto(*path, &preview))
                why = *refusal;
        }
        // Errors are tested before the missing path, because a failure can come without a path and
        // would otherwise pass for a cancelled pick.
        if (!why.isEmpty()) {
            // The photo picked before, if any, stays.
            core::ui::showSnackbar(
                self,
                core::ui::plainSnackbar(QStringLiteral("Erreur lors de la sélection de l'image: ") + why));
            return;
        }
        if (!path)
            return;
        // The path and the image change together, so the circle shows the photo that will be sent.
        self->m_photoPath = *path;
        self->m_photo->setImage(preview);
    };
    if (source == Source::Camera) {
        core::camera().takePhoto(this, picked);
        return;
    }
    // This callback carries no error text, so an empty one is passed to fit the form shared with
    // the camera.
    core::imagePicker().pickImage(this, core::photoFilePatterns(),
                                  [picked](const std::optional<QString>& path) { picked(path, QString()); });
}

// Adding the field to the layout moves it from the form to the scrolled content. The order of the
// calls is the order on screen.
core::ui::FilledTextField* JeuneForm::addTextField(const QString& label, const QString& icon,
                                                   const QString& name)
{
    auto* field = new core::ui::FilledTextField(label, icon, core::ui::registerFieldStyle(), this);
    field->setObjectName(name);
    m_fields->addWidget(field);
    return field;
}

core::ui::ChoiceField* JeuneForm::addChoiceField(const QString& label, const QString& icon,
                                                 const QStringList& values, const QString& name)
{
    auto* field = new core::ui::ChoiceField(label, icon, core::ui::ChoiceField::sameValues(values),
                                            core::ui::registerChoiceLook(), QString(), this);
    field->setObjectName(name);
    m_fields->addWidget(field);
    return field;
}

void JeuneForm::sendJeune(const core::Fields& sent, SaveRequest request, const QString& savedText,
                          const QString& refusedText, const QString& diagnosticHead)
{
    QList<core::FilePart> photo;
    // The photo is read before the request starts. If that fails nothing is sent, the form is
    // freed for another try, and the snackbar shows the reason.
    try {
        photo = photoParts();
    } catch (const core::AppError& error) {
        setBusy(false);
        core::diag(diagnosticHead + error.text());
        core::ui::showSnackbar(this,
                               core::ui::plainSnackbar(QStringLiteral("Erreur de connexion: ") + error.text(),
                                                       theme::kRedBright));
        return;
    }
    // The texts are captured by copy: the parameters are references, and the caller's strings may
    // be gone when the answer comes.
    request(sent, photo, this,
            [this, savedText, refusedText, diagnosticHead](const core::Outcome<api::Saved>& saved) {
                setBusy(false);
                if (saved) {
                    // The message is shown before the dialog closes, while the form is still in
                    // place. `savedText` stands in when the server sent no message.
                    core::ui::showSnackbar(this,
                                           core::ui::successSnackbar(saved.value().value_or(savedText)));
                    closeWithSuccess();
                    return;
                }
                const core::Problem& problem = saved.problem();
                // The failure kinds get their wording here: `refusedText` is the general text, a
                // bad status is introduced by "Erreur serveur: ", and what remains by "Erreur de
                // connexion: " and its cause.
                const core::FailureTexts texts{
                    .general = refusedText,
                    .messageForm = core::MessageForm::TextOnly,
                    .status = core::statusWords(QStringLiteral("Erreur serveur: ")),
                    .otherwise =
                        [](const core::Problem& p) {
                            return QStringLiteral("Erreur de connexion: ") + core::problemCause(p);
                        },
                    .write = true,
                };
                // The printed line carries the bare cause after its head, while the snackbar gets
                // the wording chosen above.
                core::diag(diagnosticHead + core::problemCause(problem));
                core::ui::OverlayDialog::noteWriteFailure(this, problem);
                core::ui::showSnackbar(this, core::ui::plainSnackbar(texts.text(problem), theme::kRedBright));
            });
}

} // namespace youth
