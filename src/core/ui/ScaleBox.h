#pragma once

#include <QWidget>

class QEasingCurve;
class QVariantAnimation;

namespace core::ui {

// Holds one widget and shows it scaled about its own centre: a widget cannot be scaled itself, so
// the box keeps the room of the widget's full size and lays the widget out smaller inside it. The
// widget stays live (clicks, focus, accessibility) at every scale.
class ScaleBox : public QWidget {
    Q_OBJECT
public:
    ScaleBox(QWidget* child, QWidget* parent);

    QWidget* child() const { return m_child; }
    qreal scale() const { return m_scale; }
    // Runs the scale from where it stands to `target` over Interval::PressScale, easing out.
    void animateTo(qreal target);
    // The same over `durationMs` along `curve` (an entrance that takes its time).
    void animateTo(qreal target, int durationMs, const QEasingCurve& curve);
    // Puts the scale at `scale` at once, stopping a running animation.
    void setScale(qreal scale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_child;
    qreal m_scale = 1.0;
    QVariantAnimation* m_animation;
};

} // namespace core::ui
