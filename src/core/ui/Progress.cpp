/*
 * Paints two endless loading indicators, a turning arc and a pair of bars running along a track.
 * The base class only asks for repaints, from a timer that runs while the widget is shown; each
 * paint works out its shape anew from phaseMs(), with no state kept between frames.
 */
#include "core/ui/Progress.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace core::ui {

IndeterminateIndicator::IndeterminateIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer = new QTimer(this);
    // About 60 repaints a second.
    m_timer->setInterval(16);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
    setAccessibleName(QStringLiteral("Chargement"));
}

void IndeterminateIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void IndeterminateIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden indicator asks for no repaints; showEvent starts them again.
    m_timer->stop();
}

CircularProgress::CircularProgress(const QColor& color, qreal strokeWidth, int diameter, QWidget* parent)
    : IndeterminateIndicator(parent), m_color(color), m_stroke(strokeWidth), m_diameter(diameter)
{
    setObjectName(QStringLiteral("circularProgress"));
}

void CircularProgress::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CircularProgress::paintEvent(QPaintEvent*)
{
    // One cycle of 1333 ms: the head runs ahead in the first half, the tail catches up in the second,
    // while the whole arc turns.
    const qreal t = std::fmod(phaseMs(), 1333.0) / 1333.0;
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    const qreal head = curve.valueForProgress(qMin(1.0, t * 2.0));
    const qreal tail = curve.valueForProgress(qMax(0.0, t * 2.0 - 1.0));
    // Wrapping from 4 to 0 takes 4 × 270 = 1080 degrees off this term, three whole turns, so the
    // wrap leaves its angle the same.
    const qreal cycle = std::fmod(phaseMs() / 1333.0, 4.0);
    const qreal start = cycle * 270.0 + tail * 290.0 + phaseMs() * 0.2;
    // A quarter into the cycle head is 0.5 and tail 0, giving 155 degrees; halfway the arc is
    // longest, at 300. It never gets shorter than 10.
    const qreal sweep = qMax(10.0, (head - tail) * 290.0 + 10.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the stroke falls outside the box, so the box is smaller by one stroke to keep the arc
    // within the widget.
    const qreal side = qMin(width(), height()) - m_stroke;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::FlatCap));
    // QPainter counts sixteenths of a degree, counterclockwise; the minus signs make the arc turn
    // clockwise.
    painter.drawArc(box, int(-start * 16), int(-sweep * 16));
}

LinearProgress::LinearProgress(const QColor& color, const QColor& track, QWidget* parent)
    : IndeterminateIndicator(parent), m_color(color), m_track(track)
{
    setObjectName(QStringLiteral("linearProgress"));
    setFixedHeight(4);
}

void LinearProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal w = width();
    painter.fillRect(rect(), m_track);
    const qreal t = std::fmod(phaseMs(), 1800.0) / 1800.0;
    static const QEasingCurve ease(QEasingCurve::InOutCubic);
    // Head and tail each ease from 0 to 1 within their own part of the cycle. At t = 0.3 the first
    // bar's head is at 91% of the width and its tail at 8%. Before the head starts and after the
    // tail arrives the two coincide and nothing is drawn.
    auto bar = [&](qreal headStart, qreal headEnd, qreal tailStart, qreal tailEnd) {
        const qreal head = ease.valueForProgress(qBound(0.0, (t - headStart) / (headEnd - headStart), 1.0));
        const qreal tail = ease.valueForProgress(qBound(0.0, (t - tailStart) / (tailEnd - tailStart), 1.0));
        const qreal x1 = tail * w;
        const qreal x2 = head * w;
        if (x2 > x1)
            painter.fillRect(QRectF(x1, 0, x2 - x1, height()), m_color);
    };
    // The second bar sets out at 0.55, before the first has left at 0.62, and is gone at 1.0, so
    // the cycle restarts on an empty track.
    bar(0.0, 0.42, 0.18, 0.62);
    bar(0.55, 0.88, 0.68, 1.0);
}

} // namespace core::ui
