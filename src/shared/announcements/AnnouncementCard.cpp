/*
 * Lays out one publication as a painted card and keeps two small pieces of state that drive what
 * it shows: the index of the current image and whether the description is unfolded. The
 * constructor builds the widgets once; after that a click changes the index or the flag, and
 * showImage or showDescription writes the new state into the existing widgets. The image box
 * reports its resizes back to the card, which places the arrows and the badge over the picture by
 * hand, outside the layout. A deletion goes through a confirmation and then to the caller's
 * callback, which may bring about the end of the card itself.
 */
#include "shared/announcements/AnnouncementCard.h"

#include "core/AppContext.h"
#include "core/backend/Json.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"
#include "shared/PageKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// Strip around the painted card, inside the widget's own rectangle, where the shadow can fall.
// Both the layout margins in the constructor and the rectangle in paintEvent start from this
// value, so that contents and background move together when it changes.
const QMargins kPublicationCardMargins(5, 10, 5, 10);

core::ui::CardLook publicationCardLook()
{
    core::ui::CardLook look;
    look.radius = 15;
    look.blur = 8;
    look.shadowOffset = QPoint(0, 4);
    look.shadowColor = theme::blackAt(60);
    return look;
}

// The name does two jobs: it is the object name, and it selects the spoken name. Anything other
// than imagePrecedente is announced as the next image, so a renamed arrow needs the comparison
// below changed with it.
QToolButton* carouselArrow(const QString& icon, const QString& name, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(name);
    arrow->setAccessibleName(name == QStringLiteral("imagePrecedente") ? QStringLiteral("Image précédente")
                                                                       : QStringLiteral("Image suivante"));
    arrow->setIcon(theme::icon(icon, 24, Qt::white));
    arrow->setIconSize(QSize(24, 24));
    // A square of 40 pixels with the 20 pixel radius of the sheet below comes out as a disc; if
    // one changes, the other has to follow.
    arrow->setFixedSize(40, 40);
    arrow->setCursor(Qt::PointingHandCursor);
    arrow->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { background: rgba($black, 115); border: none; border-radius: 20px; }"
                       "QToolButton:hover { background: rgba($black, 160); }")));
    return arrow;
}

// The rounded box the image shows in; keeps the arrows and the badge over it, in place.
class PublicationImageBox : public QWidget {
public:
    PublicationImageBox(QWidget* parent) : QWidget(parent) {}
    // Called on a resize, once the box has its new size, so that the card can place the arrows and
    // the badge without the box knowing of them. It is empty until buildImageArea sets it, hence
    // the test in resizeEvent: calling an empty std::function throws.
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kPageGround);
        // Drawn one pixel inside the widget so that the smoothed edge is not cut off at its
        // border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
};

} // namespace

AnnouncementCard::AnnouncementCard(const Publication& publication, const AnnouncementCardSetup& setup,
                                   std::function<void()> onDeleted, QWidget* parent)
    : QWidget(parent), m_publication(publication), m_setup(setup), m_onDeleted(std::move(onDeleted))
{
    setObjectName(QStringLiteral("publicationCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // One entry is appended per image of the publication, an empty QUrl included, so that count
    // and order match the publication. With the second of three images unusable, the badge still
    // runs from 1 / 3 to 3 / 3.
    for (const std::optional<QString>& image : publication.images) {
        // An address that cannot be fetched stays in its place and shows as not found.
        const std::optional<QUrl> url =
            image && core::app().backend ? core::app().backend->mediaUrl(*image) : std::nullopt;
        m_images.append(url.value_or(QUrl()));
    }
    m_description = publication.description.value_or(QStringLiteral("Pas de description."));

    auto* column = new QVBoxLayout(this);
    // 5 + 20 makes 25 at the sides and 10 + 20 makes 30 at top and bottom: the contents start 20
    // pixels inside the card that paintEvent draws.
    const QMargins inner = kPublicationCardMargins + QMargins(20, 20, 20, 20);
    column->setContentsMargins(inner);
    column->setSpacing(12);

    // A long unbroken word breaks where the line ends, inside the card.
    auto* title = core::ui::wrappingLabel(publication.titre.value_or(QStringLiteral("Titre non disponible")),
                                          theme::font(kPoppins, 24, QFont::Bold), theme::kBlueDeep, this);
    title->setObjectName(QStringLiteral("publicationTitre"));
    column->addWidget(title);

    // The stretch sends the spare height of the card to the image area rather than between the
    // texts; the box shown without images keeps its fixed 200 pixels.
    column->addWidget(buildImageArea(), 1);

    // Wrapped as every card value, so that the whole text shows once unfolded: the grid gives the
    // card's row the height the text needs.
    m_descriptionText = core::ui::wrappingLabel(QString(), theme::font(kPoppins, 15), theme::kGrey900, this);
    m_descriptionText->setObjectName(QStringLiteral("publicationDescription"));
    m_descriptionText->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    column->addWidget(m_descriptionText);
    // At exactly 200 characters there is no button, at 201 there is. Without it m_toggle stays
    // null, which showDescription tests, and m_expanded has no way to leave false.
    if (m_description.size() > 200) {
        m_toggle =
            core::ui::linkButton(QString(), theme::font(kPoppins, 14, QFont::Bold), theme::kBlue, this);
        m_toggle->setObjectName(QStringLiteral("lireLaSuiteButton"));
        // Told apart from the other cards' by the announcement it unfolds.
        m_toggle->setAccessibleDescription(
            publication.titre.value_or(QStringLiteral("Titre non disponible")));
        connect(m_toggle, &QPushButton::clicked, this, [this] {
            m_expanded = !m_expanded;
            showDescription();
        });
        column->addWidget(m_toggle, 0, Qt::AlignLeft);
    }
    // Fills the label, and the button if there is one, both created without text. It has to run
    // after they exist, since it writes to the label without a test.
    showDescription();

    auto* bottom = new QHBoxLayout;
    const QString date = publication.datePublication.value_or(QString());
    // A missing date and an empty one are treated alike: no chip, and the stretch after it still
    // holds the delete button at the right.
    if (!date.isEmpty()) {
        auto* chip = core::ui::plainLabel(QStringLiteral("Publié le ") + (m_setup.family == Family::Youth
                                                                              ? publicationDateTimeText(date)
                                                                              : publicationDateText(date)),
                                          theme::font(kPoppins, 13, QFont::Medium), theme::kBlueDark, this);
        chip->setObjectName(QStringLiteral("publicationDate"));
        chip->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 12px; padding: 4px 10px;")
                .arg(theme::kBlueWash.name(), theme::kBlueDark.name()));
        bottom->addWidget(chip);
    }
    bottom->addStretch(1);
    // An announcement without an id cannot be named to the backend: it offers no deletion.
    if (publicationId(publication)) {
        auto* supprimer = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRedBright,
                                                    QStringLiteral("Supprimer cette publication"), this);
        supprimer->setObjectName(QStringLiteral("supprimerPublicationButton"));
        // Told apart from the other cards' deletes by the announcement it deletes.
        supprimer->setAccessibleDescription(publication.titre.value_or(QString()));
        connect(supprimer, &QToolButton::clicked, this, &AnnouncementCard::_confirmDelete);
        bottom->addWidget(supprimer);
    }
    column->addLayout(bottom);
}

QWidget* AnnouncementCard::buildImageArea()
{
    // This branch leaves m_image, m_badge and both arrows null. showImage recognises the case by
    // m_image, and the two methods that turn the images by the empty list.
    if (m_images.isEmpty()) {
        auto* none = new QFrame(this);
        none->setObjectName(QStringLiteral("aucuneImage"));
        none->setFixedHeight(200);
        // The selector keeps the border to the frame: declarations without one would pass down to
        // the labels inside it, which would get a border too.
        none->setStyleSheet(QStringLiteral("#aucuneImage { background: %1; border: 1px solid %2;"
                                           " border-radius: 10px; }")
                                .arg(theme::kPageGround.name(), theme::kDivider.name()));
        auto* column = new QVBoxLayout(none);
        column->addStretch(1);
        auto* icon = new QLabel(none);
        icon->setPixmap(
            theme::iconPixmap(QStringLiteral("photo_library"), 48, theme::kGrey500, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        auto* text = core::ui::plainLabel(QStringLiteral("Aucune image disponible"),
                                          theme::font(kPoppins, 14), theme::kGrey600, none);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        return none;
    }
    auto* box = new PublicationImageBox(this);
    box->setObjectName(QStringLiteral("publicationImages"));
    box->setMinimumHeight(120);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(4, 4, 4, 4);
    m_image = new core::ui::NetworkImage(box);
    m_image->setObjectName(QStringLiteral("publicationImage"));
    m_image->setFit(core::ui::NetworkImage::Fit::Contain);
    m_image->setShowsByteProgress(true);
    m_image->setProgressColor(theme::kCyan);
    // Icon and text are placed around the centre so that they read as one block. In a rectangle
    // 200 pixels high the centre is at 100: the 48 pixel icon covers 60 to 108 and the line of
    // text 114 to 138.
    m_image->setFallback([](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPixmap icon = theme::iconPixmap(QStringLiteral("broken_image"), 48, theme::kGrey500);
        painter.drawPixmap(QPointF(rect.center().x() - 24, rect.center().y() - 40), icon);
        painter.setPen(theme::kGrey600);
        painter.setFont(theme::font(kPoppins, 14));
        painter.drawText(QRectF(rect.left(), rect.center().y() + 14, rect.width(), 24), Qt::AlignCenter,
                         QStringLiteral("Image introuvable"));
    });
    stack->addWidget(m_image);

    m_badge = core::ui::plainLabel(QString(), theme::font(kPoppins, 14, QFont::Bold), Qt::white, box);
    m_badge->setObjectName(QStringLiteral("imageBadge"));
    m_badge->setStyleSheet(
        theme::sheet(QStringLiteral("background: rgba($black, 153); color: white; border-radius: 12px;"
                                    " padding: 4px 10px;")));
    // A single image gets the badge 1 / 1 but no arrows. The arrows are created as a pair, so the
    // placing code below tests m_previous alone before using both.
    if (m_images.size() > 1) {
        m_previous =
            carouselArrow(QStringLiteral("arrow_back_ios_new"), QStringLiteral("imagePrecedente"), box);
        m_next = carouselArrow(QStringLiteral("arrow_forward_ios"), QStringLiteral("imageSuivante"), box);
        // Told apart from the other cards' arrows by the announcement whose images they turn.
        m_previous->setAccessibleDescription(m_publication.titre.value_or(QString()));
        m_next->setAccessibleDescription(m_publication.titre.value_or(QString()));
        connect(m_previous, &QToolButton::clicked, this, &AnnouncementCard::_previousImage);
        connect(m_next, &QToolButton::clicked, this, &AnnouncementCard::_nextImage);
    }
    // Arrows and badge are outside the layout and would stay where they were when the box changes
    // size. In a box of 300 by 120 the 40 pixel arrows land at x 8 and x 252, both at y 40, and
    // the badge ends 8 pixels from the right and bottom edges. Raising them keeps them above the
    // image, which fills the box.
    box->onResize = [this, box] {
        if (m_previous) {
            m_previous->move(8, (box->height() - m_previous->height()) / 2);
            m_next->move(box->width() - m_next->width() - 8, (box->height() - m_next->height()) / 2);
            m_previous->raise();
            m_next->raise();
        }
        m_badge->adjustSize();
        m_badge->move(box->width() - m_badge->width() - 8, box->height() - m_badge->height() - 8);
        m_badge->raise();
    };
    // Needs the image and the badge to exist. The box has not been laid out yet, so the badge gets
    // its lasting place from onResize.
    showImage();
    return box;
}

void AnnouncementCard::showImage()
{
    if (!m_image)
        return;
    // An index outside the list would give an empty QUrl here. The badge counts from one: index 0
    // of 3 images reads 1 / 3.
    m_image->setUrl(m_images.value(m_index));
    m_badge->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_images.size()));
    // The text may have a new width, as from 9 / 10 to 10 / 10. The badge is resized first,
    // because its position is measured back from the right edge with that width.
    m_badge->adjustSize();
    if (QWidget* box = m_badge->parentWidget())
        m_badge->move(box->width() - m_badge->width() - 8, box->height() - m_badge->height() - 8);
}

void AnnouncementCard::showDescription()
{
    // The full text stays in m_description and the label gets either it or its preview, so folding
    // loses nothing.
    m_descriptionText->setText(m_expanded ? m_description : publicationPreview(m_description));
    if (m_toggle)
        m_toggle->setText(m_expanded ? QStringLiteral("Réduire") : QStringLiteral("Lire la suite"));
}

void AnnouncementCard::_nextImage()
{
    // Without this test the remainder below would divide by zero.
    if (m_images.isEmpty())
        return;
    // Wraps round to the first image: with 3 images, index 2 gives 3 % 3 = 0.
    m_index = (m_index + 1) % int(m_images.size());
    showImage();
}

void AnnouncementCard::_previousImage()
{
    if (m_images.isEmpty())
        return;
    // The size is added first because in C++ -1 % 3 is -1, not 2. With 3 images, index 0 gives (0
    // - 1 + 3) % 3 = 2, the last one.
    m_index = (m_index - 1 + int(m_images.size())) % int(m_images.size());
    showImage();
}

void AnnouncementCard::_confirmDelete()
{
    // Holds a value when called from the delete button, which is built only for a publication with
    // an id.
    const std::optional<qint64> id = publicationId(m_publication);
    QPointer<AnnouncementCard> self(this);
    // The list rebuilds its cards once one is deleted, this one included: nothing of it is touched
    // afterwards.
    confirmCardDeletion(
        this,
        {
            .question =
                QStringLiteral("Êtes-vous sûr de vouloir supprimer cette publication de façon permanente ?"),
            .deleted = QStringLiteral("Publication supprimée avec succès !"),
            .failed = QStringLiteral("Échec de la suppression de la publication."),
        },
        [self, id](std::function<void(const core::Outcome<core::Accepted>&)> done) {
            publications::deletePublication(self->m_setup.endpoints, id, self, std::move(done));
        },
        [self] {
            // The answer may come after the card is gone: self is then null, and the callback, a
            // member of the card, is gone with it. An empty callback is passed over too, since
            // calling it would throw.
            if (self && self->m_onDeleted)
                self->m_onDeleted();
        });
}

void AnnouncementCard::_showCustomSnackBar(const QString& message, const QColor& color, const QString& icon)
{
    core::ui::showIconSnackBar(this, color, icon, message);
}

void AnnouncementCard::paintEvent(QPaintEvent*)
{
    // Painted before the child widgets, which therefore show on top of the card. The outer margins
    // are left out and stay transparent but for the shadow, which relies on the translucent
    // attribute set in the constructor.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    core::ui::paintCard(painter, rect().marginsRemoved(kPublicationCardMargins), publicationCardLook());
}

} // namespace shared
