#include "core/ui/FigureLabel.h"

#include "core/ui/Controls.h"

#include <QPainter>

namespace core::ui {

namespace {

// The smallest a figure is drawn, as a share of its font's size.
constexpr qreal kSmallestShare = 0.5;

QFont scaled(const QFont& font, qreal share)
{
    QFont out = font;
    if (font.pixelSize() > 0)
        out.setPixelSize(qMax(1, qRound(font.pixelSize() * share)));
    else
        out.setPointSizeF(font.pointSizeF() * share);
    return out;
}

} // namespace

FigureLabel::FigureLabel(const QFont& font, const QColor& color, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    // Narrower than its figure when it must be: the figure is then drawn smaller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int FigureLabel::room() const
{
    return qMax(0, contentsRect().width() - 2 * margin());
}

QFont FigureLabel::fittedFont() const
{
    const int width = QFontMetrics(font()).horizontalAdvance(text());
    if (width <= room() || width <= 0)
        return font();
    // Text widths follow the size near enough: one step down, then a check, a few times over.
    qreal share = qMax(kSmallestShare, qreal(room()) / width);
    for (int step = 0; step < 8 && share > kSmallestShare; ++step) {
        if (QFontMetrics(scaled(font(), share)).horizontalAdvance(text()) <= room())
            break;
        share = qMax(kSmallestShare, share * 0.95);
    }
    return scaled(font(), share);
}

QSize FigureLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const QMargins frame = contentsMargins();
    const int smallest = QFontMetrics(scaled(font(), kSmallestShare)).horizontalAdvance(text());
    return {qMin(whole.width(), smallest + frame.left() + frame.right() + 2 * margin()), whole.height()};
}

void FigureLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QFont fitted = fittedFont();
    painter.setFont(fitted);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = QFontMetrics(fitted).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
}

} // namespace core::ui
