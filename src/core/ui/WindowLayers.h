#pragma once

#include "core/ui/WindowOverlay.h"

#include <QList>
#include <QPointer>

#include <functional>

class QStackedWidget;

namespace core::ui {

// What stands in a window, from the bottom up: the page its route stack shows, then the dialogs
// drawn over it, topmost last. The navigator and the dialogs take their places here and say when
// what shows has changed; what depends on what a person sees and can reach (where the focus goes
// back to, where a snackbar goes, what lies out of reach under a dialog) asks here, and needs to
// know neither the navigator nor the dialog.

// A dialog as the window's layers know it: drawn over the whole window, holding its content, open
// until it has finished. The kit's dialog is one.
class DialogLayer : public WindowOverlay {
    Q_OBJECT
public:
    QWidget* content() const { return m_content; }
    bool isFinished() const { return m_finished; }

protected:
    DialogLayer(QWidget* anyWidgetOfWindow, QWidget* content);
    // From now on the dialog is finished: no longer one of the open dialogs. False when it already was.
    bool markFinished();

private:
    QPointer<QWidget> m_content;
    bool m_finished = false;
};

// A box of the system's own over a window (the print box, a file box): a window apart, opened by
// the program, that holds the window under it as the kit's dialogs hold what lies under them. While
// one stands, nothing in the window of `anyWidgetOfWindow` is in reach, the snackbars included (the
// box holds the whole window); with no window given, it holds every window but the box's own. It
// stands from its making until close() or its end, whether the box runs modal or not.
class SystemBoxLayer {
public:
    explicit SystemBoxLayer(const QWidget* anyWidgetOfWindow, const QWidget* box = nullptr);
    ~SystemBoxLayer();
    SystemBoxLayer(const SystemBoxLayer&) = delete;
    SystemBoxLayer& operator=(const SystemBoxLayer&) = delete;

    // The box has closed: the window is in reach again, as far as this box goes. Once is enough.
    void close();
    bool isOpen() const { return m_open; }
    // Whether the layer holds the window of `widget`.
    bool holds(const QWidget* widget) const;

private:
    QPointer<const QWidget> m_window;
    QPointer<const QWidget> m_box;
    bool m_everyWindow = false;
    bool m_open = true;
};

namespace layers {

// Whether a box of the system's own stands over the window of `anyWidgetOfWindow`.
bool hasSystemBox(const QWidget* anyWidgetOfWindow);

// The dialog that holds `widget`, if any.
DialogLayer* dialogOf(const QWidget* widget);
// Every dialog open in the window of `anyWidgetOfWindow`, topmost last.
QList<DialogLayer*> openDialogs(const QWidget* anyWidgetOfWindow);
// The topmost dialog open in the window of `anyWidgetOfWindow`, or null.
DialogLayer* topDialog(const QWidget* anyWidgetOfWindow);
// True when `widget` lies under the topmost dialog open in its window, or on a page of the route
// stack under the one it shows, or anywhere in a window a box of the system's own stands over: out
// of the user's reach until the dialog or the box closes or the page comes back, whatever presses
// it. What the window draws above the kit's dialogs (the snackbars) stays in reach.
bool isOutOfReach(const QWidget* widget);
// From now on, for the whole program, what a screen reader or another program asks of a control out
// of reach (its press and other actions, the focus, typing or setting its value) is refused, and the
// control says it takes no focus; it looks as it did. The dialogs and the route stacks call it as
// they are made; controls already made are taken in too.
void guardReach();
// From now on, a press of a control in reach by a screen reader or another program is first shown
// to `check`, which may answer it in the control's place (true): the control is then not pressed.
// One check for the whole program; a later one takes the place of the earlier.
void checkPresses(std::function<bool(QWidget* control)> check);

// Takes `stack` as the route stack of its window: the page on its top is what the window shows
// under its dialogs. The navigator takes its place here once, as it is made.
void addRouteStack(QStackedWidget* stack);
// Whether `widget` is a window's route stack.
bool isRouteStack(const QWidget* widget);
// The page on top of the route stack of the window of `anyWidgetOfWindow` while the stack shows;
// null while it is hidden or empty, or when the window has none.
QWidget* shownPage(const QWidget* anyWidgetOfWindow);
// What the user works on top of that window: the content of its topmost dialog, else its shown page.
QWidget* shownForm(const QWidget* anyWidgetOfWindow);
// Whether the layer that holds `widget` still shows: its dialog is shown and open, or else the
// page of the route stack that holds it is the one the stack shows, or else its window shows.
bool isLayerShown(const QWidget* widget);

// What the navigator and the dialogs tell of a window.
enum class Change {
    DialogOpened, // a dialog has just opened over the window, above all that was there
    ViewChanged,  // what the window shows is another: a page came or went, a dialog closed
};
// Tells every listener that `change` happened in the window of `anyWidgetOfWindow`, at once.
void tell(const QWidget* anyWidgetOfWindow, Change change);
// `listener` hears every change told from now on, of every window, until `context` is destroyed
// (for good when `context` is null): what follows the layers of every window (the snackbars, which
// keep clear of what shows and stay above the dialogs) listens once for the whole program.
void listen(const QObject* context,
            std::function<void(const QWidget* anyWidgetOfWindow, Change change)> listener);

} // namespace layers

} // namespace core::ui
