/*
 * Runs the form that publishes an announcement with its images, from the choice of files to the
 * server's answer. Two stacked pages share the dialog: the form, and a waiting page that setBusy
 * shows while a request is under way. The list of chosen paths is the one source for the
 * thumbnails, and showImages rebuilds the grid from it after a choice or a removal. Publishing
 * checks the fields, the images and the church name read at construction, loads the files, then
 * sends them; the answer brings the form back and either closes the dialog with true or explains
 * the failure in a snackbar.
 */
#include "shared/announcements/AnnouncementDialog.h"

#include "shared/announcements/AnnouncementApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/platform/ImagePicker.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// The tooMany text below spells this number out, so both have to change together.
constexpr int kAnnonceMaxImages = 5;
// Decides the cell width, the place of a thumbnail in the grid and the number of rows, all worked
// out in showImages.
constexpr int kAnnonceColumns = 3;
constexpr int kAnnonceGap = 8;

// The texts of the dialog, kept together.
struct AnnonceTexts {
    QString noChurch = QStringLiteral("Impossible de récupérer le nom de l'église. Veuillez vous connecter.");
    QString tooMany = QStringLiteral("Seules les 5 premières images ont été sélectionnées.");
    QString missing = QStringLiteral(
        "Veuillez sélectionner au moins une image, remplir tous les champs et assurez-vous d'être connecté.");
    QString published = QStringLiteral("Annonce publiée avec succès !");
    QString badReply = QStringLiteral("Une erreur est survenue lors de l'analyse de la réponse du serveur.");
    QString serverError = QStringLiteral("Erreur serveur: Impossible de publier l'annonce.");
    QString connection = QStringLiteral("Une erreur de connexion est survenue. Veuillez réessayer.");
};
// Built at the first call and kept until the program ends, so the reference can be used from
// callbacks that run long after their caller has returned.
const AnnonceTexts& annonceTexts()
{
    static const AnnonceTexts texts;
    return texts;
}

// A chosen image, cut to a rounded square, with its remove badge at the top right.
class AnnonceThumbnail : public QWidget {
public:
    // The position counts from one and serves the spoken description alone; the index that the
    // button removes is bound separately in showImages. The picture is decoded here, once, and
    // repaints work from the copy in m_image.
    AnnonceThumbnail(const QString& path, int position, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("annonceThumbnail"));
        QImageReader reader(path);
        // Turns a photo upright by the orientation stored in its file, which QImageReader does not
        // apply by default.
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Decodes to a reduced size when the dimensions are known beforehand, which saves memory
        // on large photos: 4000 by 2000 becomes 800 by 400, the shorter side landing on 400.
        // Otherwise the file is read at its own size. A failed read leaves m_image null.
        if (size.isValid())
            reader.setScaledSize(size.scaled(400, 400, Qt::KeepAspectRatioByExpanding));
        m_image = reader.read();
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("retirerImage"));
        m_remove->setAccessibleName(QStringLiteral("Retirer l'image"));
        // Told apart from the other images' by the place and the file of the image it removes.
        m_remove->setAccessibleDescription(
            QStringLiteral("Image %1 : %2").arg(position).arg(QFileInfo(path).fileName()));
        m_remove->setIcon(theme::icon(QStringLiteral("close"), 16, Qt::white));
        m_remove->setIconSize(QSize(16, 16));
        m_remove->setFixedSize(24, 24);
        m_remove->setCursor(Qt::PointingHandCursor);
        m_remove->setStyleSheet(
            theme::sheet(QStringLiteral("QToolButton { background: rgba($black, 153); border: none;"
                                        " border-radius: 12px; }")));
    }
    QToolButton* removeButton() const { return m_remove; }

protected:
    // Keeps the badge 4 pixels from the top and right edges: in a thumbnail 168 pixels wide it
    // stands at x = 168 - 24 - 4 = 140.
    void resizeEvent(QResizeEvent*) override { m_remove->move(width() - m_remove->width() - 4, 4); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        // Set before anything is drawn, since a clip holds for what is painted after it: the grey
        // ground and the picture both get the round corners.
        painter.setClipPath(clip);
        painter.fillRect(rect(), theme::kGrey300);
        // An image that could not be read shows as a plain grey square, still with its remove
        // button.
        if (m_image.isNull())
            return;
        // Scaled until it covers the square, then centred, so that the excess falls outside the
        // clip. An 800 by 400 image in a 168 pixel square becomes 336 by 168 and is drawn at x =
        // -84, losing 84 pixels on each side.
        const QImage covered =
            m_image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(QPointF((width() - covered.width()) / 2.0, (height() - covered.height()) / 2.0),
                          covered);
    }

private:
    QImage m_image;
    QToolButton* m_remove = nullptr;
};

// The image chooser's box: a dotted rounded border; it grows with the rows of thumbnails so that
// every chosen image stays in sight.
class AnnonceImageArea : public QPushButton {
public:
    // Being a push button, the box answers to the keyboard as well as to the mouse. Its paintEvent
    // draws the whole look and does not call the base class, so no native button frame appears.
    explicit AnnonceImageArea(QWidget* parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("zoneImages"));
        setAccessibleName(QStringLiteral("Appuyez ici pour ajouter des photos"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme::kGrey500, 1.5, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(theme::kGrey50);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

} // namespace

AnnouncementDialog::AnnouncementDialog(const AnnouncementDialogSetup& setup, QWidget* parent)
    : core::ui::DialogCard(15, Qt::white, parent), m_setup(setup)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // showImages repeats this width, and the margins of 24 and 10 around the thumbnails, to work
    // out its cells; a change here must be carried over there.
    setFixedWidth(600);
    setMaximumHeight(700);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The order in which the pages are added matters: setBusy picks the form as index 0 and the
    // waiting page as index 1.
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    // The heading stands above the fields and the buttons below them, both in place: only the fields
    // scroll when the dialog is too short for them, so that the heading is never cut and the buttons,
    // the one that keeps the focus after a refused publication included, stay in view.
    auto* form = new QWidget(m_pages);
    form->setObjectName(QStringLiteral("annonceFormPage"));
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(24, 24, 24, 0);
    top->setSpacing(16);
    auto* heading = core::ui::plainLabel(QStringLiteral("Publier un événement / une annonce"),
                                         theme::font(kPoppins, 22, QFont::Bold), theme::kBlueDeep, form);
    heading->setObjectName(QStringLiteral("annonceHeading"));
    heading->setWordWrap(true);
    if (m_setup.centredHeading)
        heading->setAlignment(Qt::AlignCenter);
    top->addWidget(heading);
    auto* divider = new QFrame(form);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(core::ui::textColourStyle(theme::kDivider));
    top->addWidget(divider);
    formColumn->addLayout(top);

    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("annonceForm"), form);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(16);
    // The area is created as a child of the dialog; adding it to this layout hands it to the
    // content widget, so that it scrolls with the fields.
    column->addWidget(_buildImageSelectionArea());

    // Declarations without a selector. Both fields wrap them in a selector for their own class, so
    // that the ground and the padding do not pass down to child widgets such as the description
    // icon.
    const QString fieldSheet =
        QStringLiteral("background: %1; border: none; border-radius: 10px; padding: 12px;"
                       " color: %2;")
            .arg(theme::kBlueGrey50.name(), theme::kOnSurface.name());
    auto* titreLabel =
        core::ui::plainLabel(QStringLiteral("Titre de l'annonce"), theme::font(kPoppins, 14, QFont::Medium),
                             theme::kGrey700, content);
    column->addWidget(titreLabel);
    m_titre = new QLineEdit(content);
    m_titre->setObjectName(QStringLiteral("titreField"));
    m_titre->setAccessibleName(QStringLiteral("Titre de l'annonce"));
    m_titre->setPlaceholderText(QStringLiteral("Ex: Culte spécial de Pâques"));
    m_titre->setFont(theme::font(kPoppins, 15));
    m_titre->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(fieldSheet));
    core::ui::fieldIcon(m_titre, theme::icon(QStringLiteral("title"), 20, theme::kBlueGrey),
                        QLineEdit::LeadingPosition, QStringLiteral("Titre de l'annonce"));
    column->addWidget(m_titre);
    auto* descriptionLabel =
        core::ui::plainLabel(QStringLiteral("Description de l'annonce"),
                             theme::font(kPoppins, 14, QFont::Medium), theme::kGrey700, content);
    column->addWidget(descriptionLabel);
    m_description = new core::ui::MultiLineField(
        QStringLiteral("Description de l'annonce"),
        QStringLiteral("Décrivez votre annonce en détail (ex: horaires, programme, orateurs...)."), content);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setFont(theme::font(kPoppins, 15));
    // The description icon stands before the first line and stays there as the text scrolls.
    constexpr int iconSide = 20;
    constexpr int fieldPadding = 12;
    // The left padding comes after the general one and so overrides that side alone: 12 + 20 + 8 =
    // 40 pixels, room for the icon and a gap of 8 before the text.
    m_description->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 padding-left: %2px; }")
                                     .arg(fieldSheet)
                                     .arg(fieldPadding + iconSide + 8));
    const int line = QFontMetrics(m_description->font()).lineSpacing();
    auto* descriptionIcon = new QLabel(m_description);
    descriptionIcon->setObjectName(QStringLiteral("descriptionIcon"));
    descriptionIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("description"), iconSide, theme::kBlueGrey, devicePixelRatioF()));
    descriptionIcon->setFixedSize(iconSide, iconSide);
    // Centres the icon on the first line of text. With lines of 24 pixels it stands at y = 12 + 2
    // + 4 = 18; when a line is lower than the icon, qMax keeps the offset from going negative.
    descriptionIcon->move(fieldPadding, fieldPadding + qMax(0, (line - iconSide) / 2) + 4);
    descriptionIcon->raise();
    // Between five and eight lines are in sight, plus 28 pixels, of which the padding above and
    // below takes 24. With lines of 24 pixels the field is 148 to 220 pixels high.
    m_description->setMinimumHeight(line * 5 + 28);
    m_description->setMaximumHeight(line * 8 + 28);
    column->addWidget(m_description);

    scroll->setWidget(content);
    formColumn->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 24);
    buttons->addStretch(1);
    auto* quitter = core::ui::makeTextButton(m_setup.cancelText, theme::font(kPoppins, 14, QFont::Medium),
                                             theme::kGrey700, form);
    quitter->setObjectName(QStringLiteral("quitterAnnonceButton"));
    // Ends the dialog with false, the result for a dialog left without publishing.
    connect(quitter, &QPushButton::clicked, this, [this] { close(false); });
    buttons->addWidget(quitter);
    core::ui::IconTextLook look;
    look.background = theme::kBlueDark;
    look.padding = QStringLiteral("10px 18px");
    m_publish =
        core::ui::iconTextButton(QStringLiteral("Publier l'annonce"), QStringLiteral("send"), look, form);
    m_publish->setObjectName(QStringLiteral("publierAnnonceButton"));
    connect(m_publish, &QPushButton::clicked, this, &AnnouncementDialog::_saveImagesAndData);
    buttons->addWidget(m_publish);
    formColumn->addLayout(buttons);
    m_pages->addWidget(form);

    auto* busy = new QWidget(m_pages);
    busy->setObjectName(QStringLiteral("annonceBusy"));
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->addStretch(1);
    busyColumn->addWidget(new core::ui::CircularProgress(theme::kBlueDark, 4, 36, busy), 0, Qt::AlignCenter);
    auto* busyText = core::ui::plainLabel(QStringLiteral("Publication en cours..."),
                                          theme::font(kPoppins, 16), theme::kGrey700, busy);
    busyText->setAlignment(Qt::AlignCenter);
    busyColumn->addWidget(busyText);
    busyColumn->addStretch(1);
    m_pages->addWidget(busy);

    // With the maximum set above, the height stays between 560 and 700 pixels, whatever the number
    // of thumbnails.
    setMinimumHeight(560);
    _recupererNomEglise();
}

QWidget* AnnouncementDialog::_buildImageSelectionArea()
{
    m_area = new AnnonceImageArea(this);
    connect(m_area, &QPushButton::clicked, this, &AnnouncementDialog::_getImages);
    auto* stack = new QVBoxLayout(m_area);
    stack->setContentsMargins(10, 10, 10, 10);

    m_placeholder = new QWidget(m_area);
    // Lets clicks on the icon and the hint fall through to the button beneath. The container of
    // the thumbnails goes without this attribute, since its remove buttons need the mouse for
    // themselves.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(m_placeholder);
    column->addStretch(1);
    auto* icon = new QLabel(m_placeholder);
    icon->setPixmap(
        theme::iconPixmap(QStringLiteral("add_a_photo"), 60, theme::kGrey500, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* hint = core::ui::plainLabel(QStringLiteral("Appuyez ici pour ajouter des photos"),
                                      theme::font(kPoppins, 15), theme::kGrey600, m_placeholder);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);
    stack->addWidget(m_placeholder);

    m_thumbnails = new QWidget(m_area);
    m_thumbnails->setObjectName(QStringLiteral("annonceThumbnails"));
    m_grid = new QGridLayout(m_thumbnails);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kAnnonceGap);
    stack->addWidget(m_thumbnails);
    // Called once everything it touches exists: the area, the placeholder and the grid. With no
    // image chosen yet, it shows the placeholder and hides the grid.
    showImages();
    return m_area;
}

void AnnouncementDialog::showImages()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The placeholder and the grid share the area's layout, so exactly one of them is left
    // visible.
    m_placeholder->setVisible(m_images.isEmpty());
    m_thumbnails->setVisible(!m_images.isEmpty());
    // Square cells in three columns across the box, clear of the dialog's scroll bar.
    constexpr int scrollBar = 12;
    // 600 - 48 - 20 - 12 - 16 leaves 504, hence cells of 168 pixels. The terms are the width of
    // the dialog, the side margins of the fields, those of the image box, the scroll bar and the
    // two gaps between columns.
    const int cell =
        (600 - 2 * 24 - 2 * 10 - scrollBar - (kAnnonceColumns - 1) * kAnnonceGap) / kAnnonceColumns;
    for (int i = 0; i < m_images.size(); ++i) {
        auto* thumbnail = new AnnonceThumbnail(m_images.at(i), i + 1, m_thumbnails);
        thumbnail->setFixedSize(cell, cell);
        // The index is fixed when the thumbnail is made. Removing an image shifts those after it,
        // so the indexes stay right only because the grid is made anew after a change to the list.
        connect(thumbnail->removeButton(), &QToolButton::clicked, this, [this, i] { _removeImage(i); });
        // The cells fill row by row: the fifth image, i = 4, goes to row 1, column 1.
        m_grid->addWidget(thumbnail, i / kAnnonceColumns, i % kAnnonceColumns, Qt::AlignLeft | Qt::AlignTop);
    }
    // Rounds up: 5 images give (5 + 2) / 3 = 2 rows and a height of 2 * 168 + 8 + 20 = 364, the 20
    // being the margins of the box. One row needs 188 and so stays at the minimum of 200; with no
    // image, qMax keeps the number of gaps from going below zero.
    const int rows = (int(m_images.size()) + kAnnonceColumns - 1) / kAnnonceColumns;
    m_area->setMinimumHeight(qMax(200, rows * cell + qMax(0, rows - 1) * kAnnonceGap + 20));
}

void AnnouncementDialog::_recupererNomEglise()
{
    // An empty or placeholder church is no church: nothing is published for it.
    m_nomEglise = core::SessionChurch::current().name();
    if (!m_nomEglise) {
        core::diag(QStringLiteral("Nom de l'église non trouvé localement."));
        // Shown once the dialog is in its window.
        QPointer<AnnouncementDialog> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->showMessage(annonceTexts().noChurch, true);
            },
            Qt::QueuedConnection);
        return;
    }
    core::diag(QStringLiteral("Nom de l'église récupéré: ") + *m_nomEglise);
}

void AnnouncementDialog::_getImages()
{
    // The picker answers through a callback, by which time the dialog may be gone; self is then
    // null and the answer is dropped.
    QPointer<AnnouncementDialog> self(this);
    core::imagePicker().pickImages(
        this,
        {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.gif")},
        [self](const std::optional<QStringList>& paths) {
            // A picker closed without a choice keeps the images chosen before.
            if (!self || !paths || paths->isEmpty())
                return;
            // A new choice replaces the former one and is not added to it. Of seven paths the
            // first five are kept and the message is shown; the test below looks at the picker's
            // list, since m_images is already cut.
            self->m_images = paths->mid(0, kAnnonceMaxImages);
            self->showImages();
            if (paths->size() > kAnnonceMaxImages)
                self->showMessage(annonceTexts().tooMany, true);
        });
}

void AnnouncementDialog::_removeImage(int index)
{
    if (index < 0 || index >= m_images.size())
        return;
    m_images.removeAt(index);
    showImages();
}

void AnnouncementDialog::_saveImagesAndData()
{
    // Stops a second sending while the first still waits for its answer, which could publish the
    // announcement twice.
    if (m_busy)
        return;
    const QString titre = m_titre->text();
    const QString description = m_description->toPlainText();
    // One message covers the four cases, the missing church name included. No request has started
    // yet, so the form stays as it is.
    if (m_images.isEmpty() || titre.isEmpty() || description.isEmpty() || !m_nomEglise) {
        showMessage(annonceTexts().missing, true);
        return;
    }
    // The files are read now and not when they were chosen, so one may have been moved or deleted
    // since. The first that cannot be opened stops the publication before anything is sent, and
    // its error goes to the diagnostics.
    QList<core::FilePart> parts;
    for (const QString& path : std::as_const(m_images)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            core::diag(QStringLiteral("Erreur inattendue: ") + path + QStringLiteral(": ") +
                       file.errorString());
            showMessage(annonceTexts().connection, true);
            return;
        }
        parts.append(publications::publicationImagePart(path, file.readAll()));
    }
    // Set after the last early return above: set any sooner, a refused file would leave the
    // waiting page up with no answer to end it.
    setBusy(true);
    QPointer<AnnouncementDialog> self(this);
    publications::publishAnnonce(m_setup.endpoints, titre, description, *m_nomEglise, parts, this,
                                 [self](const core::Outcome<core::Accepted>& outcome) {
                                     if (!self)
                                         return;
                                     // Done for both outcomes. After a failure the form comes back
                                     // with its fields and images as they were, ready to be sent
                                     // again.
                                     self->setBusy(false);
                                     if (outcome) {
                                         // The message goes first because showMessage starts from
                                         // this dialog, which the closing on the next line
                                         // finishes.
                                         self->showMessage(annonceTexts().published, false);
                                         self->close(true);
                                         return;
                                     }
                                     // Built at the first failure and reused for later ones, which
                                     // works because none of its texts depends on the request. The
                                     // failures of transport, of status and the remaining ones
                                     // take their fixed sentences from annonceTexts.
                                     static const core::FailureTexts texts{
                                         .general = core::unexplainedRefusalText(),
                                         .refusalLeadIn = QStringLiteral("Erreur: "),
                                         .messageForm = core::MessageForm::TextOnly,
                                         .transport = core::fixedWords(annonceTexts().connection),
                                         .status = core::fixedWords(annonceTexts().serverError),
                                         .otherwise = core::fixedWords(annonceTexts().badReply),
                                         .write = true,
                                     };
                                     self->showMessage(texts.text(outcome.problem()), true);
                                 });
}

void AnnouncementDialog::setBusy(bool busy)
{
    // Flag, button and page change together, so that what is on screen agrees with what
    // _saveImagesAndData tests.
    m_busy = busy;
    m_publish->setEnabled(!busy);
    m_pages->setCurrentIndex(busy ? 1 : 0);
}

// Hides the close of QWidget, which takes no argument. The result travels as a QVariant holding a
// bool to the overlay around this card; when no overlay is found, nothing happens.
void AnnouncementDialog::close(bool published)
{
    if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish(QVariant(published));
}

void AnnouncementDialog::showMessage(const QString& message, bool isError)
{
    core::ui::Snackbar snackbar =
        core::ui::floatingSnackbar(message, isError ? theme::kRedBright : theme::kGreen);
    // Follows the same flag as the colour, so that an error is told from a success by its shape as
    // well.
    snackbar.icon = isError ? QStringLiteral("error") : QStringLiteral("check_circle");
    snackbar.margin = 10;
    core::ui::showSnackbar(this, snackbar);
}

} // namespace shared
