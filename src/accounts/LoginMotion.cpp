/*
 * A 16 ms timer moves the backdrop forward and repaints just what changed on the layer, while
 * paint() catches it up again before drawing. All positions derive from one clock started at
 * construction, so after stop() and start() the motion resumes where the elapsed time puts it.
 */
#include "accounts/LoginMotion.h"

#include <QTimer>
#include <QWidget>

namespace accounts {

namespace {

constexpr int kHighlightPeriodMs = 10000;

} // namespace

LoginMotion::LoginMotion(QWidget* layer, std::function<QRegion()> covered)
    : QObject(layer), m_layer(layer), m_covered(std::move(covered))
{
    m_frameTimer = new QTimer(this);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    m_frameTimer->setInterval(16);
    connect(m_frameTimer, &QTimer::timeout, this, &LoginMotion::onFrame);
    m_clock.start();
}

void LoginMotion::start()
{
    m_frameTimer->start();
}

void LoginMotion::stop()
{
    m_frameTimer->stop();
}

void LoginMotion::sync()
{
    m_backdrop.setTime(m_clock.elapsed(), m_layer->size(), m_layer->devicePixelRatioF());
}

void LoginMotion::paint(QPainter& painter, const QRegion& shown)
{
    sync();
    m_backdrop.paint(painter, shown);
}

void LoginMotion::onFrame()
{
    const qint64 elapsed = m_clock.elapsed();
    const QSize size = m_layer->size();
    const bool colourMoved = m_backdrop.setTime(elapsed, size, m_layer->devicePixelRatioF());
    // The covered part is subtracted before the colour area is added; the other way round, covered
    // pixels would keep the old gradient.
    QRegion dirty = m_backdrop.advance(size) - m_covered();
    // What covers the dots shows the gradient too: where the colour moved, it is redrawn as well.
    if (colourMoved)
        dirty += LoginBackdrop::colourChangeArea(size);
    m_layer->update(dirty);
    // The remainder keeps the phase below 1: at 12500 ms it is 2500 / 10000 = 0.25.
    emit highlightMoved(qreal(elapsed % kHighlightPeriodMs) / kHighlightPeriodMs);
}

} // namespace accounts
