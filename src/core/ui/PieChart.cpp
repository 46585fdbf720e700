/*
 * Draws a ring chart in two layers: a QPieSeries paints the coloured ring, and drawForeground
 * paints titles and icons over it. setSections feeds both, as slices in the series and as the copy
 * in m_sections. The layers line up because both clamp negative values to 0, follow the same start
 * angle and use m_scale, which layoutRing works out again on new sections, a resize or a change of
 * the plot area.
 */
#include "core/ui/PieChart.h"

#include "core/ui/Theme.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>

#include <cmath>

namespace core::ui {

namespace {

// A badge is a disc a little larger than its icon.
constexpr qreal kBadgeFactor = 1.6;

// The y axis points down, so growing angles turn clockwise: 0 degrees is to the right of the
// centre, 90 straight below it.
QPointF onCircle(qreal radius, qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees);
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

} // namespace

void replaceChart(QChartView* view, QChart* chart)
{
    // Read before setChart, after which the view only knows the new chart. The comparison below
    // keeps a chart that is set a second time from being deleted while still shown.
    const QPointer<QChart> replaced = view->chart();
    view->setChart(chart);
    if (replaced != chart)
        delete replaced;
}

PieChart::PieChart(const PieChartStyle& style, QWidget* parent) : QChartView(parent), m_style(style)
{
    setObjectName(QStringLiteral("pieChart"));
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins());
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Titles and icons are painted at their final angles at once, so slices moving into place
    // would not match them meanwhile.
    chart->setAnimationOptions(QChart::NoAnimation);

    m_series = new QPieSeries(chart);
    // The series counts its angles clockwise from twelve o'clock.
    m_series->setPieStartAngle(90 + m_style.startAngle);
    // A full turn past the start: a startAngle of 0, three o'clock, gives the series 90 to 450.
    m_series->setPieEndAngle(90 + m_style.startAngle + 360);
    chart->addSeries(m_series);
    replaceChart(this, chart);
    // The series is sized relative to the plot area, so its sizes are stale as soon as the chart's
    // layout changes that area.
    connect(chart, &QChart::plotAreaChanged, this, [this] { layoutRing(); });

    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("background: transparent;"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A picture, not a control: no hover, no focus, and the wheel scrolls the page around it.
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);
}

void PieChart::setSections(const QList<PieSection>& sections)
{
    m_sections = sections;
    m_series->clear();
    qreal total = 0;
    for (const PieSection& section : sections) {
        const qreal value = qMax<qreal>(0, section.value);
        total += value;
        QPieSlice* slice = m_series->append(section.title, value);
        slice->setColor(section.color);
        // The gap between sections is the background drawn along every edge.
        QPen edge(m_style.background, m_style.sectionGap);
        edge.setJoinStyle(Qt::MiterJoin);
        // A pen of width 0 would still draw a hairline in Qt, so no gap needs no pen at all.
        slice->setPen(m_style.sectionGap > 0 ? edge : QPen(Qt::NoPen));
        slice->setLabelVisible(false);
    }
    // With nothing to share, every section is empty and the ring draws nothing.
    m_series->setVisible(total > 0);
    layoutRing();
    viewport()->update();
}

void PieChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    layoutRing();
}

// Fits the ring and its icons into the plot area. With the default style the drawing needs 60 +
// 100 + 14 = 174 pixels from the centre. In an area 300 wide and 400 high, half is 150, so the
// scale is 150 / 174, about 0.86, the pie size 0.92 and the hole size 0.34. With half at 200 the
// scale stays 1 and the sizes are 0.8 and 0.3.
void PieChart::layoutRing()
{
    const QRectF area = chart()->plotArea();
    const qreal half = qMin(area.width(), area.height()) / 2;
    // An area without room keeps the last scale and avoids dividing by zero below.
    if (half <= 0)
        return;
    const qreal iconReach = m_style.iconSize * (m_style.iconBadge ? kBadgeFactor : 1.0) / 2;
    // An icon centred past the outer edge needs more room, while one further in never counts for
    // less than the ring itself. The icon's reach is added even when no section has an icon, so
    // the scale does not depend on the sections.
    const qreal needed =
        m_style.holeRadius + m_style.sectionRadius * qMax<qreal>(1, m_style.iconPosition) + iconReach;
    m_scale = qMin<qreal>(1, half / needed);
    m_series->setPieSize(outerRadius() * m_scale / half);
    m_series->setHoleSize(m_style.holeRadius * m_scale / half);
    viewport()->update();
}

void PieChart::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    qreal total = 0;
    for (const PieSection& section : std::as_const(m_sections))
        total += qMax<qreal>(0, section.value);
    // The sweeps below divide by the total.
    if (total <= 0)
        return;

    const QRectF area = chart()->plotArea();
    // The foreground is painted in scene coordinates, while the plot area is in the chart's own.
    const QPointF centre =
        chart()->mapToScene(QPointF(area.left() + area.width() * m_series->horizontalPosition(),
                                    area.top() + area.height() * m_series->verticalPosition()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // From here on the origin is the ring's centre and lengths are those of the style; the scale
    // shrinks text and icons along with the ring.
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->setFont(m_style.titleFont);
    const QFontMetricsF metrics(m_style.titleFont);
    // Icons are rendered for the pixels they finally cover: a screen ratio of 2 at scale 0.5 asks
    // for a ratio of 1.
    const qreal pixelRatio = devicePixelRatioF() * m_scale;

    qreal angle = m_style.startAngle;
    for (const PieSection& section : std::as_const(m_sections)) {
        const qreal value = qMax<qreal>(0, section.value);
        const qreal sweep = 360 * value / total;
        // Titles and icons sit on the bisector. Values 1 and 3 from angle 0 sweep 90 and 270
        // degrees, with middles at 45 and 225.
        const qreal middle = angle + sweep / 2;
        angle += sweep;
        if (value <= 0)
            continue;

        if (!section.title.isEmpty()) {
            const QPointF at =
                onCircle(m_style.holeRadius + m_style.sectionRadius * m_style.titlePosition, middle);
            // Leaves 2 spare pixels on either side of the text.
            const QSizeF size(metrics.horizontalAdvance(section.title) + 4, metrics.height());
            const QRectF box(at - QPointF(size.width() / 2, size.height() / 2), size);
            if (m_style.titleShadow.isValid()) {
                // A soft shadow: the text smeared a pixel around, faintly.
                QColor shadow = m_style.titleShadow;
                shadow.setAlphaF(shadow.alphaF() * 0.35f);
                painter->setPen(shadow);
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        // The centre position is skipped, as the title itself is drawn there.
                        if (dx != 0 || dy != 0)
                            painter->drawText(box.translated(dx, dy), Qt::AlignCenter, section.title);
                    }
                }
            }
            painter->setPen(m_style.titleColor);
            painter->drawText(box, Qt::AlignCenter, section.title);
        }

        if (!section.icon.isEmpty()) {
            const QPointF at =
                onCircle(m_style.holeRadius + m_style.sectionRadius * m_style.iconPosition, middle);
            if (m_style.iconBadge) {
                // The same extent that layoutRing reserves: an icon of 28 gets a disc of radius
                // 22.4. Change both together or the badge may be cut off.
                const qreal r = m_style.iconSize * kBadgeFactor / 2;
                painter->setPen(Qt::NoPen);
                painter->setBrush(section.color);
                painter->drawEllipse(at, r, r);
            }
            const qreal side = m_style.iconSize;
            const QRectF box(at.x() - side / 2, at.y() - side / 2, side, side);
            if (m_style.iconShadow.isValid()) {
                QColor shadow = m_style.iconShadow;
                shadow.setAlphaF(shadow.alphaF() * 0.3f);
                const QPixmap blur = theme::iconPixmap(section.icon, m_style.iconSize, shadow, pixelRatio);
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx != 0 || dy != 0)
                            painter->drawPixmap(box.translated(dx, dy), blur,
                                                QRectF(QPointF(0, 0), blur.size()));
                    }
                }
            }
            const QPixmap icon =
                theme::iconPixmap(section.icon, m_style.iconSize, m_style.iconColor, pixelRatio);
            // The source rectangle counts the pixmap's real pixels, so the whole icon fills the
            // box whatever its pixel ratio.
            painter->drawPixmap(box, icon, QRectF(QPointF(0, 0), icon.size()));
        }
    }
    painter->restore();
}

} // namespace core::ui
