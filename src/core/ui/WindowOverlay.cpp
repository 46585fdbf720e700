/*
 * Lays a widget over its parent and keeps it there: the parent's resize and show events, caught by
 * an event filter, lead back to reposition(). The constructors differ only in the parent they
 * take, the whole window or one area.
 */
#include "core/ui/WindowOverlay.h"

#include <QEvent>

namespace core::ui {

WindowOverlay::WindowOverlay(QWidget* anyWidgetOfWindow, Placement placement)
    : QWidget(anyWidgetOfWindow->window()), m_placement(std::move(placement))
{
    parentWidget()->installEventFilter(this);
    reposition();
}

WindowOverlay::WindowOverlay(OverArea, QWidget* area, Placement placement)
    : QWidget(area), m_placement(std::move(placement))
{
    parentWidget()->installEventFilter(this);
    reposition();
}

void WindowOverlay::setPlacement(Placement placement)
{
    m_placement = std::move(placement);
    reposition();
}

void WindowOverlay::reposition()
{
    const QRect area = parentWidget()->rect();
    // Without a placement the overlay fills the parent.
    setGeometry(m_placement ? m_placement(area, this) : area);
}

bool WindowOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        reposition();
    // The event is only observed, so the parent still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace core::ui
