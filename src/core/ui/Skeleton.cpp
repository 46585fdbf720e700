/*
 * Paints grey placeholder shapes in one of two layouts, chosen by the kind given at construction.
 * A row's measures follow from the disc's diameter, while a tile is laid out from whatever size
 * the widget is given. skeletonList() stacks five rows in a column.
 */
#include "core/ui/Skeleton.h"

#include "core/ui/ElevatedCard.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace core::ui {

namespace {

} // namespace

SkeletonCard::SkeletonCard(SkeletonKind kind, int circle, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_circle(circle)
{
    setObjectName(QStringLiteral("skeletonCard"));
    // The 32 px are 16 above and 16 below the disc, matching where paintEvent draws it: a disc of
    // 50 makes a row of 82. A tile's height is left to its surroundings.
    if (kind == SkeletonKind::Row)
        setFixedHeight(circle + 32);
}

void SkeletonCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_kind == SkeletonKind::Row) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), 12, 12);
        painter.setBrush(theme::kGrey300);
        painter.drawEllipse(QRectF(16, 16, m_circle, m_circle));
        const qreal left = 32 + m_circle;
        // At width 400 with a disc of 50, the bars start at 82 and the longer is 302 px, ending 16
        // px before the edge.
        const qreal free = width() - left - 16;
        painter.drawRoundedRect(QRectF(left, height() / 2.0 - 16, free, 14), 4, 4);
        painter.drawRoundedRect(QRectF(left, height() / 2.0 + 6, free * 0.4, 12), 4, 4);
        return;
    }
    const QRect card = rect().adjusted(6, 4, -6, -8);
    CardLook look;
    look.radius = 15;
    paintCard(painter, card, look);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kGrey300);
    const qreal cx = card.center().x();
    // Only this start scales with the card; the shapes below it span a fixed 214 px. A card 300 px
    // high with its top at 4 has them from 58 to 272.
    const qreal top = card.top() + card.height() * 0.18;
    painter.drawEllipse(QPointF(cx, top + 50), 50, 50);
    const qreal w = card.width();
    painter.drawRoundedRect(QRectF(cx - w * 0.35, top + 120, w * 0.7, 18), 4, 4);
    painter.drawRoundedRect(QRectF(cx - w * 0.25, top + 150, w * 0.5, 14), 4, 4);
    painter.drawEllipse(QPointF(cx - 28, top + 200), 14, 14);
    painter.drawEllipse(QPointF(cx + 28, top + 200), 14, 14);
}

QWidget* skeletonList(QWidget* parent, int circleDiameter)
{
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("skeletonList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 8, 16, 8);
    // Each row paints its white card 4 px inside its top and bottom, so the gap seen is 16 px.
    column->setSpacing(8);
    for (int i = 0; i < 5; ++i)
        column->addWidget(new SkeletonCard(SkeletonKind::Row, circleDiameter, list));
    column->addStretch(1);
    return list;
}

} // namespace core::ui
