/*
 * Collects a name, a post and an optional photo, and sends them to the bureau given at
 * construction. Picking a photo checks the file and keeps its path along with a preview;
 * submitting checks both fields, reads the file from disk again and hands everything to the
 * request. Two flags steer the flow: one stops a second submission while a save runs, the other
 * marks the form as left, after which picker results are dropped. A stored member leads through a
 * success alert to the leave callback, while a failure shows a snackbar and keeps what was typed.
 */
#include "national/SaisieMembreBureau.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/PhotoCheck.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

// The photo card: tap to pick; the picked image scaled down to fit, or the invitation to add one.
class BureauPhotoPanel : public QAbstractButton {
public:
    // The button's text is not laid out by a style: paintEvent draws it, so changing it here
    // changes the invitation on the card.
    explicit BureauPhotoPanel(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("photoPanel"));
        setText(QStringLiteral("Appuyez pour ajouter une photo"));
        setFixedHeight(300);
        setCursor(Qt::PointingHandCursor);
    }
    // A null image is accepted and brings the invitation back, which is how the form empties the
    // panel after a save.
    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::kGrey400, 1));
        painter.setBrush(theme::kGrey100);
        // The rectangle is drawn one pixel inside the widget so that the antialiased border is not
        // cut at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        if (!m_image.isNull()) {
            // The picture keeps its proportions inside an 8 pixel margin and is not enlarged. On a
            // 440 by 300 panel the room is 424 by 284: a 1000 by 500 image becomes 424 by 212 and
            // is drawn at (8, 44), while a 100 by 50 one is first scaled up to 424 by 212, then
            // bounded back to 100 by 50 and drawn at (170, 125).
            const QSize shown =
                m_image.size().scaled(size() - QSize(16, 16), Qt::KeepAspectRatio).boundedTo(m_image.size());
            const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
            painter.drawImage(target, m_image);
            return;
        }
        const QPixmap camera =
            theme::iconPixmap(QStringLiteral("camera_alt"), 64, theme::kGrey500, devicePixelRatioF());
        // The target is in logical pixels and the source is the pixmap's whole pixel area, so an
        // icon rendered for a dense screen still covers 64 by 64. With the height of 300 the icon
        // spans 80 to 144, the invitation starts at 154 and the optional mark at 182.
        painter.drawPixmap(QRectF(width() / 2.0 - 32, height() / 2.0 - 70, 64, 64), camera,
                           QRectF(camera.rect()));
        painter.setPen(theme::kSecondaryText);
        painter.setFont(theme::font(theme::kPoppins, 16));
        painter.drawText(QRect(0, height() / 2 + 4, width(), 26), Qt::AlignCenter, text());
        painter.setPen(theme::kGrey500);
        painter.setFont(theme::font(theme::kPoppins, 13));
        painter.drawText(QRect(0, height() / 2 + 32, width(), 22), Qt::AlignCenter,
                         QStringLiteral("(Optionnel)"));
    }

private:
    QImage m_image;
};

// Builds the whole form, then leaves the church lookup to the event loop. The bureau decides both
// where the member is sent and which icon the bar's button carries.
SaisieMembreBureau::SaisieMembreBureau(api::Bureau bureau, OnSuccess onSuccess, QWidget* parent)
    : QFrame(parent), m_bureau(bureau), m_onSuccess(std::move(onSuccess))
{
    setObjectName(QStringLiteral("SaisieMembreBureau"));
    setAttribute(Qt::WA_StyledBackground);
    // The sheet selects by object name, and the two derived classes rename the widget after this
    // constructor has run. All three names must be listed, or a renamed form would lose its white
    // rounded background; a new subclass with its own name needs adding here.
    setStyleSheet(QStringLiteral("#SaisieMembreBureauBN, #SaisieMembreBureauBN_YULMARO, #SaisieMembreBureau "
                                 "{ background: white; border-radius: 12px; }"));
    setMaximumSize(600, 800);
    setMinimumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QStringLiteral("Ajouter un membre"), theme::kIndigo, false, this);
    // Named for what it draws and does: the cross closes the form, the arrow goes back from it.
    const bool cross = bureau == api::Bureau::Ulmaro;
    QToolButton* back =
        core::ui::roundIconButton(cross ? QStringLiteral("close") : QStringLiteral("arrow_back"), Qt::white,
                                  cross ? QStringLiteral("Fermer") : QStringLiteral("Retour"), bar);
    back->setObjectName(QStringLiteral("formBack"));
    connect(back, &QToolButton::clicked, this, [this] { leave(false); });
    // Inserted at index 0 so that the button comes before whatever the bar already holds in its
    // title row.
    bar->titleRow()->insertWidget(0, back);
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The slim bar of every form's scroll area.
    scroll->setStyleSheet(core::ui::thinScrollBarStyle());
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);
    m_photo = new BureauPhotoPanel(body);
    connect(m_photo, &QAbstractButton::clicked, this, &SaisieMembreBureau::_getImage);
    form->addWidget(m_photo);
    m_nomPrenomController =
        new core::ui::OutlinedField(QStringLiteral("Nom et Prénom du responsable"),
                                    QStringLiteral("Ex: Kossi Mensah"), QStringLiteral("person"), {}, body);
    m_nomPrenomController->setObjectName(QStringLiteral("nomPrenomField"));
    form->addWidget(m_nomPrenomController);
    m_posteController =
        new core::ui::OutlinedField(QStringLiteral("Poste occupé"), QStringLiteral("Ex: Secrétaire Général"),
                                    QStringLiteral("work"), {}, body);
    m_posteController->setObjectName(QStringLiteral("posteField"));
    form->addWidget(m_posteController);
    // Page 0 is the button and page 1 the ring, the order that setLoading relies on. The fixed
    // height keeps the fields and the cancel button in place when the two are swapped.
    m_save = new QStackedWidget(body);
    m_save->setFixedHeight(48);
    core::ui::IconTextLook look;
    look.background = theme::kIndigo;
    look.minimumHeight = 48;
    QPushButton* save = core::ui::iconTextButton(QStringLiteral("Enregistrer le membre"),
                                                 QStringLiteral("save"), look, m_save);
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, &SaisieMembreBureau::_submitForm);
    m_save->addWidget(save);
    auto* ring = new QWidget(m_save);
    auto* ringBox = new QHBoxLayout(ring);
    ringBox->setContentsMargins(0, 0, 0, 0);
    ringBox->addWidget(new core::ui::CircularProgress(theme::kIndigo, 4, 36, ring), 0, Qt::AlignCenter);
    m_save->addWidget(ring);
    form->addWidget(m_save);
    QPushButton* cancel = new QPushButton(QStringLiteral("Annuler et revenir"), body);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumHeight(44);
    cancel->setCursor(Qt::PointingHandCursor);
    // The sheet passes through theme::sheet first, then arg() puts the same indigo in both %1
    // places, the border and the text.
    cancel->setStyleSheet(
        theme::sheet(
            QStringLiteral(
                "QPushButton { border: 1px solid %1; border-radius: 10px; color: %1; "
                "background: white; font-size: 15px; } QPushButton:hover { background: $indigo50; }"))
            .arg(theme::kIndigo.name()));
    connect(cancel, &QPushButton::clicked, this, [this] { leave(false); });
    form->addWidget(cancel);
    form->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Runs once control is back in the event loop, when the derived constructor has finished too,
    // so a warning snackbar is not raised from a half-built form. With this form as context, the
    // call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, &SaisieMembreBureau::_recupererNomEglise);
}

// A missing church name only raises a warning: the fields and the save button stay usable.
void SaisieMembreBureau::_recupererNomEglise()
{
    m_nomEglise = core::SessionChurch::current().sessionText();
    if (!m_nomEglise) {
        core::diag(QStringLiteral("Nom de l'église non trouvé localement."));
        _showSnackBar(QStringLiteral("Nom de l'église non disponible. Veuillez vous connecter."),
                      theme::kOrange);
    } else {
        core::diag(QStringLiteral("Nom de l'église récupéré: ") + *m_nomEglise);
    }
}

void SaisieMembreBureau::_showSnackBar(const QString& message, const QColor& colour)
{
    core::ui::Snackbar snackbar = core::ui::plainSnackbar(message, colour, 3000);
    snackbar.floating = true;
    core::ui::showSnackbar(this, snackbar);
}

// Each way out passes through here, and the callback runs at most once per form. The flag is
// raised before the callback, so a second click or a nested call returns at once. Nothing lowers
// it again, so a host that wants another entry has to create a new form.
void SaisieMembreBureau::leave(bool saved)
{
    if (m_left)
        return;
    m_left = true;
    if (m_onSuccess)
        m_onSuccess(saved);
}

// Replaces the chosen photo only after every check has passed. Cancelling, an unreadable file or a
// refused one each show a snackbar and keep the photo picked before.
void SaisieMembreBureau::_getImage()
{
    // The answer may come after the form is gone or left, so the callback holds a guarded pointer
    // and tests it before touching a member.
    const QPointer<SaisieMembreBureau> self(this);
    core::imagePicker().pickImage(
        this, core::photoFilePatterns(), [self](const std::optional<QString>& path) {
            if (!self || self->m_left)
                return;
            if (!path) {
                self->_showSnackBar(QStringLiteral("Aucune photo sélectionnée."), theme::kBlueGrey);
                return;
            }
            QFile file(*path);
            QImage preview;
            if (!file.open(QIODevice::ReadOnly)) {
                self->_showSnackBar(
                    QStringLiteral("Impossible de contacter le serveur. Vérifiez votre connexion Internet."),
                    theme::kRedBright);
                return;
            }
            // Reading one byte past the limit lets the check tell a file of exactly the maximum
            // size from a larger one, without loading the whole of a huge file. The same call
            // fills the preview.
            if (const std::optional<QString> refusal =
                    core::photoRefusal(file.read(core::kMaxPhotoBytes + 1), &preview)) {
                self->_showSnackBar(*refusal, theme::kRedAccent);
                return;
            }
            // The path and the preview are set together, so what the panel shows is the file that
            // will be sent.
            self->m_image = *path;
            self->m_photo->setImage(preview);
        });
}

void SaisieMembreBureau::setLoading(bool loading)
{
    m_isLoading = loading;
    m_save->setCurrentIndex(loading ? 1 : 0);
}

// The order matters: the busy test comes first, then the fields, then the photo, and loading
// starts only when nothing local can stop the request. An early return therefore leaves the save
// button in view.
void SaisieMembreBureau::_submitForm()
{
    if (m_isLoading)
        return;
    core::ui::FormRules rules;
    // Sent as typed, but checked without the blanks around it: blanks alone are no name and no post.
    rules.add(m_nomPrenomController, core::ui::trimmedTextOf(m_nomPrenomController),
              {core::ui::required(QStringLiteral("Veuillez entrer le nom et prénom"))});
    rules.add(m_posteController, core::ui::trimmedTextOf(m_posteController),
              {core::ui::required(QStringLiteral("Veuillez entrer le poste occupé"))});
    if (!rules.run()) {
        _showSnackBar(QStringLiteral("Veuillez remplir tous les champs."), theme::kOrange);
        return;
    }
    // Without a photo this list stays empty and the request is made with the two texts alone.
    QList<core::FilePart> files;
    if (m_image) {
        QFile file(*m_image);
        core::FilePart part;
        part.field = QStringLiteral("photo");
        part.fileName = QFileInfo(*m_image).fileName();
        part.contentType = QStringLiteral("application/octet-stream");
        if (!file.open(QIODevice::ReadOnly)) {
            core::diag(QStringLiteral("Erreur lors de l'envoi de la requête: ") + file.errorString());
            _showSnackBar(
                QStringLiteral("Impossible de contacter le serveur. Vérifiez votre connexion Internet."),
                theme::kRedBright);
            return;
        }
        // The content comes from the disk now, not from the preview, so the picked file must still
        // be there when the form is submitted.
        part.content = file.readAll();
        files.append(part);
    }
    setLoading(true);
    api::saisieMembreBureau(
        m_bureau, m_nomPrenomController->text(), m_posteController->text(), files, this,
        [this] { return !m_left; },
        [this](const core::Outcome<std::optional<QString>>& saved) {
            // Done before the outcome is looked at, so the save button returns after a success and
            // after any failure alike.
            setLoading(false);
            if (saved) {
                const std::optional<QString>& message = saved.value();
                core::ui::AlertSpec alert;
                alert.title = QStringLiteral("Succès");
                alert.titleIcon = QStringLiteral("check_circle");
                alert.titleIconColor = theme::kGreen;
                alert.titleFont = theme::font(theme::kPoppins, 20, QFont::Bold);
                // The fallback serves only when the answer carries no message; one that is present
                // is shown as it is, even if empty.
                alert.message = message.value_or(QStringLiteral("Membre du comité enregistré avec succès !"));
                alert.messageFont = theme::font(theme::kPoppins, 15);
                alert.barrierDismissible = false;
                core::ui::AlertAction ok;
                ok.label = QStringLiteral("OK");
                ok.result = true;
                ok.color = theme::kGreen;
                ok.objectName = QStringLiteral("successOk");
                alert.actions = {ok};
                // The form is left only once the alert is closed, not when the answer arrives. The
                // fields and the photo are emptied before leave(true) gives control to the host,
                // and the guarded pointer covers a form destroyed while the alert was open.
                core::ui::showAlert(this, alert, [self = QPointer<SaisieMembreBureau>(this)](const auto&) {
                    if (!self)
                        return;
                    self->m_nomPrenomController->setText(QString());
                    self->m_posteController->setText(QString());
                    self->m_image.reset();
                    self->m_photo->setImage(QImage());
                    self->leave(true);
                });
                return;
            }
            static const core::FailureTexts texts{
                .general = QStringLiteral("Une erreur est survenue lors de l'enregistrement."),
                .messageForm = core::MessageForm::TextOnly,
                .transport = core::fixedWords(
                    QStringLiteral("Impossible de contacter le serveur. Vérifiez votre connexion Internet.")),
                .otherwise = core::fixedWords(QStringLiteral("Réponse serveur invalide ou vide.")),
                .write = true,
            };
            const QString shown = texts.text(saved.problem());
            // The line at fault is told in the brighter red, and leaves no diagnostic line.
            if (saved.problem().kind == core::ProblemKind::Transport) {
                _showSnackBar(shown, theme::kRedBright);
                return;
            }
            _showSnackBar(shown, theme::kRedAccent);
            core::diag(QStringLiteral("Erreur lors de l'enregistrement: ") + shown);
        });
}

} // namespace national
