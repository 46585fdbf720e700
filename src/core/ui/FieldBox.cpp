/*
 * Draws the rounded box around an input and picks its border from two states: the error flag, and
 * whether the application's focus widget lies inside the box. The focus is looked up at each paint
 * and not stored, so the focusChanged connection only has to ask for a repaint.
 */
#include "core/ui/FieldBox.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace core::ui {

FieldBox::FieldBox(const FieldBoxLook& look, QWidget* parent) : QWidget(parent), m_look(look)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The border follows the focus of whatever the box holds, however it moves (Tab, a click,
    // a page giving it the focus).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            update();
    });
}

void FieldBox::setError(bool error)
{
    m_error = error;
    update();
}

bool FieldBox::holdsFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf() is false for the box itself: only a widget inside it counts.
    return focus && isAncestorOf(focus);
}

void FieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = holdsFocus();
    const QColor border = m_error ? m_look.errorBorder : focused ? m_look.focusedBorder : m_look.border;
    const qreal width = m_error   ? m_look.errorBorderWidth
                        : focused ? m_look.focusedBorderWidth
                                  : m_look.borderWidth;
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(box, m_look.radius, m_look.radius);
    painter.fillPath(path, m_look.fill);
    painter.setPen(QPen(border, width));
    painter.drawPath(path);
}

} // namespace core::ui
