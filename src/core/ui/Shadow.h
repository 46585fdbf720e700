#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace core::ui {

// The soft shadow of a rounded rectangle of `shape` size, blurred by `blurRadius` (as the material
// box shadow gives it) and grown by `spread`. The image is larger than the shape by `margin()` on
// every side; paint it at the shape's top-left minus that margin, plus the shadow's offset.
class ShadowImage {
public:
    static QImage render(QSize shape, qreal cornerRadius, qreal blurRadius, qreal spread,
                         const QColor& color);
    static int margin(qreal blurRadius, qreal spread);
};

} // namespace core::ui
