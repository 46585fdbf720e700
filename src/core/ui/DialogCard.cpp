/*
 * Paints the rounded sheet behind a dialog and works out how much room a window leaves for its
 * content.
 */
#include "core/ui/DialogCard.h"

#include <QPainter>
#include <QPainterPath>

namespace core::ui {

DialogCard::DialogCard(qreal radius, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill)
{
}

QSize dialogRoom(const QWidget* anyWidgetOfWindow)
{
    // A 60 x 40 window would give -20 x -8; expandedTo() raises that to 0 x 0.
    return (anyWidgetOfWindow->window()->size() - QSize(80, 48)).expandedTo(QSize(0, 0));
}

void DialogCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, m_fill);
}

} // namespace core::ui
