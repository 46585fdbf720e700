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

} // namespace core::ui
