#pragma once

#include "core/ui/Theme.h"
#include <QColor>
#include <QString>
#include <QWidget>

namespace core::ui {

// How a busy veil looks: its shade, its ring and, below the ring, what is happening.
struct BusyOverlayLook {
    QColor veil = theme::blackAt(153);
    QColor ring = Qt::white;
    qreal stroke = 5;
    int diameter = 48;
    QString title;
    QString subtitle;
};

// A dark veil with a turning ring over its parent while something runs. It takes every click, and
// every key once it has the focus, so that nothing under it starts a second run.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    BusyOverlay(const BusyOverlayLook& look, QWidget* parent);

    // Shows over the whole parent, above its other children, or hides.
    void setBusy(bool busy);
    // Keeps the parent's whole rect (when the parent is resized).
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_veil;
};

} // namespace core::ui
