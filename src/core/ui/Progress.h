#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace core::ui {

// Base of the indeterminate indicators: animates only while visible.
class IndeterminateIndicator : public QWidget {
    Q_OBJECT
public:
    explicit IndeterminateIndicator(QWidget* parent = nullptr);
    qreal phaseMs() const { return qreal(m_clock.elapsed()); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
};

// The material circular indicator: a growing and shrinking arc that turns.
class CircularProgress : public IndeterminateIndicator {
    Q_OBJECT
public:
    explicit CircularProgress(const QColor& color, qreal strokeWidth = 4, int diameter = 36,
                              QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    qreal m_stroke;
    int m_diameter;
};

// The material linear indicator: bars running across a track.
class LinearProgress : public IndeterminateIndicator {
    Q_OBJECT
public:
    LinearProgress(const QColor& color, const QColor& track, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {150, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_track;
};

} // namespace core::ui
