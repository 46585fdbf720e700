/*
 * One progress value from 0 to 1 drives both widgets, and place() turns it into two centred boxes
 * whose scales add up to 1. showSecond() sets that value at once or lets the animation step it. A
 * resize lays the boxes out again from the value as it stands.
 */
#include "core/ui/ScaleSwitch.h"

#include "core/ui/Timing.h"

#include <QVariantAnimation>

namespace core::ui {

ScaleSwitch::ScaleSwitch(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second), m_animation(new QVariantAnimation(this))
{
    // The switch keeps the room of the larger widget; each widget must be free to shrink below it.
    QSize minimum = m_first->minimumSize().expandedTo(m_second->minimumSize());
    // The minimums were read above, since this loop sets them to zero.
    for (QWidget* child : {m_first, m_second}) {
        child->setParent(this);
        child->setMinimumSize(0, 0);
    }
    setMinimumSize(minimum);
    setSizePolicy(m_first->sizePolicy());
    m_animation->setEasingCurve(easeOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        place();
    });
    place();
}

void ScaleSwitch::showSecond(bool second, bool animated)
{
    if (second == m_showsSecond)
        return;
    m_showsSecond = second;
    // Stopped on both paths, as a running animation would go on overwriting m_progress. Turned
    // back midway, say at 0.4, the new run starts from 0.4 without a jump.
    m_animation->stop();
    const qreal target = second ? 1.0 : 0.0;
    const int duration = interval(Interval::BusySwap);
    if (!animated || duration <= 0) {
        m_progress = target;
        place();
        return;
    }
    m_animation->setDuration(duration);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize ScaleSwitch::sizeHint() const
{
    return m_first->sizeHint().expandedTo(m_second->sizeHint()).expandedTo(minimumSize());
}

QSize ScaleSwitch::minimumSizeHint() const
{
    return minimumSize();
}

void ScaleSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ScaleSwitch::place()
{
    const auto put = [this](QWidget* child, qreal scale) {
        // At progress 0.25 in a 200 px wide switch, `first` is 150 px wide and `second` 50; at
        // scale 0 the widget is hidden.
        child->setVisible(scale > 0);
        QRectF box(QPointF(), QSizeF(size()) * scale);
        box.moveCenter(QRectF(rect()).center());
        child->setGeometry(box.toRect());
    };
    put(m_first, 1.0 - m_progress);
    put(m_second, m_progress);
}

} // namespace core::ui
