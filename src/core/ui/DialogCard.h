#pragma once

#include <QColor>
#include <QWidget>

namespace core::ui {

// The sheet of a dialog shown by OverlayDialog: one fill with rounded corners. A dialog that is a
// page of its own derives from it; a dialog built from parts puts them in one.
class DialogCard : public QWidget {
    Q_OBJECT
public:
    explicit DialogCard(qreal radius, const QColor& fill = Qt::white, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    QColor m_fill;
};

// The largest a dialog's content can be in the window of `anyWidgetOfWindow`: Material dialogs keep
// 40 px from the sides and 24 px from top and bottom. A form sized after the window stays inside it.
QSize dialogRoom(const QWidget* anyWidgetOfWindow);

} // namespace core::ui
