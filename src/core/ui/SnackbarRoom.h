#pragma once

#include <QMargins>
#include <QRect>

class QAbstractScrollArea;
class QWidget;

// What the snackbar host and the buttons that float over a page both read and keep: the room a page
// keeps at its foot, and where a widget shows in its window. Within the kit only.
namespace core::ui::snackbarroom {

// Set on the buttons that keepClearOfSnackbars() moves: they step aside themselves.
inline constexpr const char* kStepsAside = "snackbarStepsAside";
// How far such a button stands above where its page put it.
inline constexpr const char* kRisenBy = "snackbarRisenBy";
// Between a snackbar and what gave up room for it, or a button standing above it; and between the
// buttons floating over a page and what the page lays out above them.
inline constexpr int kRoomGap = 8;

// `margins` of `page` with the room it keeps for its floating buttons taken out, or put in.
QMargins withoutFloatingRoom(QMargins margins, const QWidget* page);
QMargins withFloatingRoom(QMargins margins, const QWidget* page);
// The room at its foot `page` keeps for the buttons floating over it.
int floatingRoomOf(const QWidget* page);
// Has `page` keep `room` at its foot: its bottom margin grows or shrinks by the change, so that
// what else set it (the page itself, a snackbar's room) stays.
void keepFloatingRoom(QWidget* page, int room);
// Has `view` keep `room` below its sight: its viewport ends that much higher, so that what it scrolls
// never shows under the room, while the view, and so the page around it, asks no more height of its
// window. The rest of its viewport's margins stays as the view set it.
void keepSightRoom(QAbstractScrollArea* view, int room);

// What a snackbar must never cover: a control, and a scroll bar.
bool keptClear(const QWidget* widget);
// The part of `widget` that shows, in `top`'s coordinates: its rect cut by every holder's.
QRect shownIn(const QWidget* widget, const QWidget* top);
// `widget`'s rect in `top`'s coordinates (`top` itself included).
QRect rectIn(const QWidget* widget, const QWidget* top);
// How far buttons that stand together must rise to stand clear of a snackbar at `snackbar`, from
// where they rest (`buttons`, in the snackbar's coordinates): just above it once one lies across it,
// 0 while none does.
int liftAbove(const QRect& snackbar, const QList<QRect>& buttons);

} // namespace core::ui::snackbarroom
