#include "core/ui/ScaleBox.h"

#include "core/ui/Timing.h"

#include <QEvent>
#include <QVariantAnimation>

namespace core::ui {

ScaleBox::ScaleBox(QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_animation(new QVariantAnimation(this))
{
    m_child->setParent(this);
    setSizePolicy(m_child->sizePolicy());
    // The box keeps the bounds of the full size; the widget itself must be free to shrink below them.
    setMinimumSize(m_child->minimumSize());
    setMaximumSize(m_child->maximumSize());
    m_child->setMinimumSize(0, 0);
    m_child->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFocusProxy(m_child);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toReal();
        place();
    });
}

void ScaleBox::animateTo(qreal target)
{
    animateTo(target, interval(Interval::PressScale), easeOut());
}

void ScaleBox::animateTo(qreal target, int durationMs, const QEasingCurve& curve)
{
    m_animation->stop();
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(target);
    m_animation->start();
}

void ScaleBox::setScale(qreal scale)
{
    m_animation->stop();
    m_scale = scale;
    place();
}

QSize ScaleBox::sizeHint() const
{
    return m_child->sizeHint().expandedTo(minimumSize());
}

QSize ScaleBox::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

bool ScaleBox::event(QEvent* event)
{
    // The held widget asks for other room (a form shows its messages): the box has no layout to
    // pass that on, so it asks its own parent for the new room itself.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void ScaleBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ScaleBox::place()
{
    const QSizeF size = QSizeF(this->size()) * m_scale;
    QRectF box(QPointF(), size);
    box.moveCenter(QRectF(rect()).center());
    m_child->setGeometry(box.toRect());
}

} // namespace core::ui
