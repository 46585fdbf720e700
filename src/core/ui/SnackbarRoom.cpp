#include "core/ui/SnackbarRoom.h"

#include "core/ui/ControlKind.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace core::ui::snackbarroom {

namespace {

// The room at its foot a page keeps for the buttons floating over it, in its bottom margin, while what
// it lays out there does not scroll (a row of buttons under a form).
const char* const kFloatingRoom = "floatingButtonsRoom";
// The room a view that scrolls keeps for them below its sight, in its viewport's bottom margin.
const char* const kFloatingSightRoom = "floatingButtonsSightRoom";

// The margins around a scroll area's viewport, which only the area itself may read and set: reached
// through a class of the area's own kind, whose pointers to those members are the area's.
class ViewportMargins : public QAbstractScrollArea {
public:
    static QMargins of(const QAbstractScrollArea* area)
    {
        using Getter = QMargins (QAbstractScrollArea::*)() const;
        const Getter getter = &ViewportMargins::viewportMargins;
        return (area->*getter)();
    }
    static void set(QAbstractScrollArea* area, const QMargins& margins)
    {
        using Setter = void (QAbstractScrollArea::*)(const QMargins&);
        const Setter setter = &ViewportMargins::setViewportMargins;
        (area->*setter)(margins);
    }
};

} // namespace

int floatingRoomOf(const QWidget* page)
{
    return page->property(kFloatingRoom).toInt();
}

// `margins` of `page` with the room it keeps for its floating buttons taken out, or put in.
QMargins withoutFloatingRoom(QMargins margins, const QWidget* page)
{
    margins.setBottom(qMax(0, margins.bottom() - floatingRoomOf(page)));
    return margins;
}

QMargins withFloatingRoom(QMargins margins, const QWidget* page)
{
    margins.setBottom(margins.bottom() + floatingRoomOf(page));
    return margins;
}

// Has `page` keep `room` at its foot: its bottom margin grows or shrinks by the change, so that
// what else set it (the page itself, a snackbar's room) stays.
void keepFloatingRoom(QWidget* page, int room)
{
    if (room == floatingRoomOf(page))
        return;
    const QMargins own = withoutFloatingRoom(page->contentsMargins(), page);
    page->setProperty(kFloatingRoom, room);
    page->setContentsMargins(withFloatingRoom(own, page));
}

// Has `view` keep `room` below its sight: its viewport ends that much higher, so that what it scrolls
// never shows under the room, while the view, and so the page around it, asks no more height of its
// window. The rest of its viewport's margins stays as the view set it.
void keepSightRoom(QAbstractScrollArea* view, int room)
{
    const int kept = view->property(kFloatingSightRoom).toInt();
    if (room == kept)
        return;
    QMargins margins = ViewportMargins::of(view);
    margins.setBottom(qMax(0, margins.bottom() - kept) + room);
    view->setProperty(kFloatingSightRoom, room);
    ViewportMargins::set(view, margins);
}

// What a snackbar must never cover: a control, and a scroll bar.
bool keptClear(const QWidget* widget)
{
    return isControl(widget) || qobject_cast<const QScrollBar*>(widget);
}

// The part of `widget` that shows, in `top`'s coordinates: its rect cut by every holder's.
QRect shownIn(const QWidget* widget, const QWidget* top)
{
    QRect at = widget->rect();
    for (const QWidget* w = widget; w != top; w = w->parentWidget()) {
        if (!w->parentWidget())
            return {};
        at.translate(w->pos());
        at &= w->parentWidget()->rect();
    }
    return at;
}

// `widget`'s rect in `top`'s coordinates (`top` itself included).
QRect rectIn(const QWidget* widget, const QWidget* top)
{
    return widget == top ? top->rect() : QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// How far buttons that stand together must rise to stand clear of a snackbar at `snackbar`, from
// where they rest (`buttons`, in the snackbar's coordinates): just above it once one lies across it,
// 0 while none does.
int liftAbove(const QRect& snackbar, const QList<QRect>& buttons)
{
    int lift = 0;
    for (const QRect& button : buttons) {
        const bool across = button.left() < snackbar.right() && button.right() > snackbar.left();
        if (across && button.top() < snackbar.bottom())
            lift = qMax(lift, button.bottom() + kRoomGap - snackbar.top());
    }
    return lift;
}

} // namespace core::ui::snackbarroom
