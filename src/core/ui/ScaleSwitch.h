#pragma once

#include <QWidget>

class QVariantAnimation;

namespace core::ui {

// Two widgets in one place, one of them shown: switching shrinks the shown one about its centre
// while the other grows from nothing to full size, over Interval::BusySwap. Both stay live while
// they trade places; at the end the one switched away is hidden.
class ScaleSwitch : public QWidget {
    Q_OBJECT
public:
    ScaleSwitch(QWidget* first, QWidget* second, QWidget* parent);

    QWidget* first() const { return m_first; }
    QWidget* second() const { return m_second; }
    bool showsSecond() const { return m_showsSecond; }
    // Brings `second` (true) or `first` (false) to full size; `animated` false switches at once.
    void showSecond(bool second, bool animated = true);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_first;
    QWidget* m_second;
    bool m_showsSecond = false;
    qreal m_progress = 0; // 0: `first` at full size; 1: `second` at full size
    QVariantAnimation* m_animation;
};

} // namespace core::ui
