#pragma once

#include "core/ui/Theme.h"
#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QWidget>

class QPainter;

namespace core::ui {

// How a raised card looks: a rounded fill on a soft shadow that falls `shadowOffset` away from it.
struct CardLook {
    qreal radius = 12;
    qreal blur = 8;
    QColor shadowColor = theme::blackAt(50);
    QPoint shadowOffset = QPoint(0, 2);
    QColor fill = Qt::white;
    QColor border = QColor(); // a 1-px outline in this colour; none when invalid
    // The fill (and the outline) this far inside the card: 0.5 puts a 1-px outline on whole pixels.
    qreal edgeInset = 0;
};

// The shadow of a card at `card`. Blurring is slow and cards come in a handful of sizes: each
// shadow image is rendered once per size and look and shared by every card that has them.
void paintCardShadow(QPainter& painter, const QRect& card, const CardLook& look);
// The shadow, then the rounded fill over it, then the outline if any.
void paintCard(QPainter& painter, const QRect& card, const CardLook& look);
// How far the shadow can reach past the card (before its offset).
int shadowReach(const CardLook& look);

// A rounded card raised above the page by a soft shadow. The card is the widget's contents rect:
// the margins set by setCardInsets() keep room for the shadow, and a layout set on the card places
// its children with contentMargins(), `padding` inside the visible card.
class ElevatedCard : public QWidget {
    Q_OBJECT
public:
    explicit ElevatedCard(const CardLook& look, int padding = 0, QWidget* parent = nullptr);
    // The card of the account forms: material elevation `elevation` (blur of that radius, half of
    // it below), the tonal surface fill, room for the whole shadow on every side.
    static ElevatedCard* raised(qreal radius, qreal elevation, const QColor& shadowColor, int padding,
                                QWidget* parent = nullptr);

    void setCardInsets(const QMargins& insets) { setContentsMargins(insets); }
    QMargins contentMargins() const { return {m_padding, m_padding, m_padding, m_padding}; }
    QRect cardRect() const { return contentsRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLook m_look;
    int m_padding;
};

} // namespace core::ui
