/*
 * Draws rounded cards over soft shadows, for widgets that paint a card themselves and for
 * ElevatedCard, which paints one in its contents rect. paintCard() has paintCardShadow() draw the
 * shadow first, since the fill must cover its middle. The blurred images come from one cache
 * shared by the whole process.
 */
#include "core/ui/ElevatedCard.h"

#include "core/ui/Shadow.h"
#include "core/ui/Theme.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace core::ui {

namespace {

// The key leaves out the offset and the fill, which don't change the image; any other look value
// that render() is made to use must join it. The reference points into the cache, so use it before
// the next call, which may clear or grow the table.
const QImage& shadowImage(QSize size, const CardLook& look)
{
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1x%2|%3|%4|%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(look.radius)
                            .arg(look.blur)
                            .arg(look.shadowColor.rgba(), 0, 16);
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        // A window resized by hand passes through many sizes: keep the cache small.
        if (cache.size() > 64)
            cache.clear();
        it = cache.insert(key, ShadowImage::render(size, look.radius, look.blur, 0, look.shadowColor));
    }
    return *it;
}

} // namespace

int shadowReach(const CardLook& look)
{
    return ShadowImage::margin(look.blur, 0);
}

void paintCardShadow(QPainter& painter, const QRect& card, const CardLook& look)
{
    if (card.isEmpty())
        return;
    const int margin = shadowReach(look);
    // The image is larger than the card by the margin on each side: with a margin of 10 and an
    // offset of (0, 2), a card at (20, 20) has its shadow drawn from (10, 12).
    painter.drawImage(card.topLeft() - QPoint(margin, margin) + look.shadowOffset,
                      shadowImage(card.size(), look));
}

void paintCard(QPainter& painter, const QRect& card, const CardLook& look)
{
    paintCardShadow(painter, card, look);
    QPainterPath path;
    const qreal inset = look.edgeInset;
    path.addRoundedRect(QRectF(card).adjusted(inset, inset, -inset, -inset), look.radius, look.radius);
    painter.fillPath(path, look.fill);
    if (look.border.isValid())
        painter.strokePath(path, QPen(look.border, 1));
}

ElevatedCard::ElevatedCard(const CardLook& look, int padding, QWidget* parent)
    : QWidget(parent), m_look(look), m_padding(padding)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ElevatedCard* ElevatedCard::raised(qreal radius, qreal elevation, const QColor& shadowColor, int padding,
                                   QWidget* parent)
{
    CardLook look;
    look.radius = radius;
    look.blur = elevation;
    look.shadowColor = shadowColor;
    // The light falls from above: the shadow sits lower than the card.
    look.shadowOffset = QPoint(0, int(elevation / 2));
    look.fill = core::theme::kSurfaceContainerLow;
    auto* card = new ElevatedCard(look, padding, parent);
    card->setObjectName(QStringLiteral("formCard"));
    // The offset pushes the shadow down by half the elevation, so that is added to its reach. The
    // halving must match shadowOffset above: an elevation of 5 gives 2 in both.
    const int room = ShadowImage::margin(elevation, 0) + int(elevation / 2);
    card->setCardInsets({room, room, room, room});
    return card;
}

void ElevatedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, cardRect(), m_look);
}

} // namespace core::ui
