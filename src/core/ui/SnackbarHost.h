#pragma once

#include "core/ui/Theme.h"
#include "core/ui/WindowOverlay.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace core::ui {

struct Snackbar {
    enum class Behaviour { Queue, ReplaceCurrent };

    QString message;
    QColor background = theme::kCharcoal;
    QColor foreground = Qt::white;
    QString icon; // a Material Icons name, shown before the message
    int iconGap = 10;
    QFont font; // default: Roboto 14
    int durationMs = 4000;
    bool floating = false; // floating: margin on every side and rounded corners
    int margin = 16;
    int radius = 4;
    Behaviour behaviour = Behaviour::Queue;
    // A text button at the end ("OK") that hides the snackbar at once; none while empty. Its text
    // takes `actionColor`, or `foreground` while that is invalid.
    QString action;
    QColor actionColor;
};

// The one snackbar area of a window, at its bottom, above dialogs and their barriers. A snackbar
// never covers a control of what is in view (the page shown, or the open dialog): it spans the page
// area (never the side menu beside it) and takes the lowest band where no control shows (a button,
// a field, a pager, a scroll bar, a list's rows, or a list that scrolls, whose rows it would cover
// once scrolled). Where no such band is left, the page or dialog in view gives up the room at its
// foot while the snackbar shows.
class SnackbarHost : public WindowOverlay {
    Q_OBJECT
public:
    explicit SnackbarHost(QWidget* window);
    // A snackbar area of `area`'s own, at its bottom: its messages show inside it (a form shown in
    // a dialog), not on the page behind.
    static SnackbarHost* inside(QWidget* area);

    static SnackbarHost* of(const QWidget* anyWidgetOfWindow);
    // Marks `area` as where the window's snackbars show, across its width and at its bottom, so
    // that they never cover what stands beside it (a shell's side menu). The window's whole width
    // serves while no such area is shown.
    static void showOver(QWidget* area);
    // Another page shows in the window of `anyWidgetOfWindow`: the snackbar on screen finds its
    // place again over it.
    static void placeAgain(const QWidget* anyWidgetOfWindow);

    void show(const Snackbar& snackbar);
    void hideCurrent();
    bool isShowing() const { return m_showing; }
    QString currentMessage() const;
    QColor currentBackground() const { return m_current.background; }
    int queued() const { return int(m_queue.size()); }
    // How long the snackbar on screen has left, in milliseconds (0 while none shows), and its time
    // run out now: what a test reads and does in place of waiting.
    int remainingMs() const;
    void expireCurrent();

    // While one lives, the time of a snackbar shown meanwhile does not run: it stays until it is
    // hidden, replaced or run out with expireCurrent(), and remainingMs() keeps its whole duration.
    // What a test holds in place of racing the clock on a busy machine.
    class ScopedHeldTime {
    public:
        ScopedHeldTime();
        ~ScopedHeldTime();
        ScopedHeldTime(const ScopedHeldTime&) = delete;
        ScopedHeldTime& operator=(const ScopedHeldTime&) = delete;
    };

signals:
    // A snackbar appeared, went away or moved: what floats over the page may need to step aside.
    void placeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SnackbarHost(OverArea, QWidget* area);
    void build();
    void showNext();
    // Finds the snackbar's place again, and makes room for it where no free band is left.
    void place();
    QRect placementFor(const QRect& windowRect) const;
    // Where the controls a snackbar must leave clear are: the dialog on top while one is open.
    QWidget* reachableArea() const;
    // What gives up room at its foot when the snackbar finds no free band: the dialog on top, the
    // page on top of the window's stack or of the marked area, or the area of a host of its own.
    QWidget* roomGiver() const;
    void makeRoom();
    void giveRoomBack();
    // The part of the window the snackbars span: the shown area marked by showOver(), or `windowRect`.
    QRect spanIn(const QRect& windowRect) const;
    bool m_overArea = false;
    // Set by the placement when no band of the area is free of controls.
    mutable bool m_wantsRoom = false;
    bool m_placePending = false;
    // What gave up room, and what it had before: its largest height, or its margins.
    QPointer<QWidget> m_roomGiver;
    bool m_roomByMargins = false;
    int m_keptMaximumHeight = 0;
    QMargins m_keptMargins;

    QList<Snackbar> m_queue;
    Snackbar m_current;
    bool m_showing = false;
    // The snackbar on screen came while time was held: its timer was never started.
    bool m_timeHeld = false;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_timer = nullptr;
};

// Keeps `floating` (buttons a page lays over itself at its foot, all of one page) clear of the snackbars
// over them (the window's, or those of an area holding them that has its own): they rise together above one
// across them, and go back once it has gone. Each view of their page that scrolls and reaches under them
// keeps room for them below its sight (its viewport ends above them), so that they never lie over a
// control of it at any scroll position, and the page asks no more height of its window for them.
void keepClearOfSnackbars(const QList<QWidget*>& floating);

} // namespace core::ui
