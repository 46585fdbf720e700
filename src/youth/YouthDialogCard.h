#pragma once

#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace youth {

// The sheet of a youth form dialog: the light surface colour with corners rounded by 24 pixels.
class YouthDialogCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 24, 24);
        painter.fillPath(path, core::theme::kSurfaceContainerLow);
    }
};

} // namespace youth
