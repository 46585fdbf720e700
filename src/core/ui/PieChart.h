#pragma once

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPieSeries;

namespace core::ui {

struct PieSection {
    qreal value = 0;
    QColor color;
    QString title; // drawn inside the section
    QString icon;  // a Material Icons name drawn at the section's outer edge; empty: none
};

// Sizes are logical pixels; angles are degrees, clockwise from three o'clock.
struct PieChartStyle {
    qreal holeRadius = 60;     // the empty centre
    qreal sectionRadius = 100; // thickness of the ring, from the hole outwards
    qreal sectionGap = 4;      // space between two sections
    qreal startAngle = 0;
    QColor background = Qt::white; // what shows through the gaps: the colour under the chart
    QFont titleFont;
    QColor titleColor = Qt::white;
    QColor titleShadow = Qt::black; // invalid: no shadow
    qreal titlePosition = 0.5;      // 0 at the hole, 1 on the outer edge
    int iconSize = 28;
    QColor iconColor = Qt::white;
    QColor iconShadow; // invalid: no shadow; keeps a white icon readable where it leaves the ring
    qreal iconPosition = 1.0;
    bool iconBadge = false; // a disc in the section's colour behind the icon
};

// Shows `chart` in `view`, which takes it over, and deletes the chart the view showed until then: a
// chart view only lets go of the chart it replaces, and every view starts with one of its own.
void replaceChart(QChartView* view, QChart* chart);

// A ring chart whose sections carry their own title and icon. It draws at the sizes of its style
// and scales the whole drawing down when its area is smaller; a section of value 0 takes no room
// and shows neither title nor icon.
class PieChart : public QChartView {
    Q_OBJECT
public:
    explicit PieChart(const PieChartStyle& style = {}, QWidget* parent = nullptr);

    void setSections(const QList<PieSection>& sections);
    const QList<PieSection>& sections() const { return m_sections; }
    QPieSeries* series() const { return m_series; }
    const PieChartStyle& style() const { return m_style; }
    // The factor the drawing is scaled by to fit (1 when it fits).
    qreal drawingScale() const { return m_scale; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void layoutRing();
    qreal outerRadius() const { return m_style.holeRadius + m_style.sectionRadius; }

    PieChartStyle m_style;
    QList<PieSection> m_sections;
    QPieSeries* m_series = nullptr;
    qreal m_scale = 1;
};

} // namespace core::ui
