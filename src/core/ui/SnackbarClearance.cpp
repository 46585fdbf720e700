// The buttons a page floats over itself step aside for the snackbars, and the page keeps room for
// them at its foot.

#include "core/ui/SnackbarHost.h"

#include "core/Bounds.h"

#include "core/ui/ControlKind.h"
#include "core/ui/SnackbarRoom.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace core::ui {

using namespace snackbarroom;

namespace {

// Watches floating buttons that stand together: where their page last put each, and the snackbar
// host they step aside for. They move as one, so that a column of them keeps its spacing.
class SnackbarClearance : public QObject {
public:
    explicit SnackbarClearance(const QList<QWidget*>& floating) : QObject(floating.first())
    {
        for (QWidget* widget : floating) {
            m_floating.append({widget, 0, {}});
            widget->setProperty(kStepsAside, true);
            widget->installEventFilter(this);
        }
        step();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The page, one of its views or what holds one changed (the filter is on those besides the
        // buttons): where the views reach under the buttons may have changed too. A view given its
        // place or shown keeps its room at once, before it lays out what it scrolls and before anything
        // reads where that lies; a change still to be laid out is looked at once it has been.
        const QEvent::Type type = event->type();
        const bool aButton =
            std::any_of(m_floating.begin(), m_floating.end(),
                        [watched](const Floating& floating) { return floating.widget == watched; });
        if (!aButton && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
            keepRoom();
        else if (!aButton && (type == QEvent::ChildAdded || type == QEvent::LayoutRequest))
            keepRoomLater();
        for (Floating& floating : m_floating) {
            if (watched != floating.widget)
                continue;
            if (event->type() == QEvent::Move && !m_moving) {
                // The page has put the button somewhere new: that is where it rests now. A button
                // moved while out of sight hears of it only when it shows: a move to where the rise
                // put it is still the rise.
                if (!floating.lifted || floating.widget->pos() != floating.raisedTo)
                    floating.lifted = 0;
                step();
            } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                       event->type() == QEvent::ParentChange) {
                step();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Only how far each button stands above its resting place is kept: where it rests is always
    // where the page last put it, even when the page placed it before it was shown (a hidden
    // widget's move is told to it only when it shows).
    struct Floating {
        QPointer<QWidget> widget;
        int lifted;
        QPoint raisedTo; // where the last rise put it
        QPoint resting() const { return widget->pos() + QPoint(0, lifted); }
    };

    // Finds the host whose snackbars show over the buttons once they stand in their window: that of
    // the nearest area holding them that has one of its own (a form shown in a dialog), or the
    // window's.
    void follow()
    {
        SnackbarHost* host = nullptr;
        for (QWidget* area = m_floating.first().widget ? m_floating.first().widget->parentWidget() : nullptr;
             area && !host; area = area->isWindow() ? nullptr : area->parentWidget())
            host = area->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly);
        if (host == m_host)
            return;
        if (m_host)
            disconnect(m_host, nullptr, this, nullptr);
        m_host = host;
        if (m_host)
            connect(m_host, &SnackbarHost::placeChanged, this, &SnackbarClearance::step);
    }

    // How far the buttons must rise to stand clear of the snackbar shown: 0 while none covers them.
    int lift() const
    {
        if (!m_host || !m_host->isVisible())
            return 0;
        QList<QRect> buttons;
        for (const Floating& floating : m_floating) {
            const QWidget* page = floating.widget ? floating.widget->parentWidget() : nullptr;
            if (!page || floating.widget->isHidden())
                continue;
            buttons.append(
                QRect(page->mapTo(m_host->parentWidget(), floating.resting()), floating.widget->size()));
        }
        return liftAbove(m_host->geometry(), buttons);
    }

    // The page the buttons float over, which keeps room for them (keepRoom): a page they have left
    // gives it back, and so do its views.
    void followPage()
    {
        QWidget* page = m_floating.first().widget ? m_floating.first().widget->parentWidget() : nullptr;
        if (page == m_page)
            return;
        for (const QPointer<QAbstractScrollArea>& view : std::as_const(m_keeping))
            if (view)
                keepSightRoom(view, 0);
        m_keeping.clear();
        if (m_page) {
            keepFloatingRoom(m_page, 0);
            m_page->removeEventFilter(this);
        }
        m_page = page;
        if (m_page)
            m_page->installEventFilter(this);
    }

    // The view that scrolls `widget` in the page: the outermost view holding it that is not a control
    // itself (a multi-line field is one), or `widget` itself when it is such a view; null when nothing
    // of the page scrolls it, or when it stands in a window of its own (a list that pops up).
    QAbstractScrollArea* viewScrolling(QWidget* widget, bool* ownWindow) const
    {
        QAbstractScrollArea* scrolling = nullptr;
        *ownWindow = false;
        for (QWidget* holder = widget; holder && holder != m_page; holder = holder->parentWidget()) {
            if (holder->isWindow()) {
                *ownWindow = true;
                return nullptr;
            }
            if (auto* view = qobject_cast<QAbstractScrollArea*>(holder); view && !isControl(view))
                scrolling = view;
        }
        return scrolling;
    }

    bool ofAButton(const QWidget* widget) const
    {
        return std::any_of(m_floating.begin(), m_floating.end(), [widget](const Floating& floating) {
            return floating.widget && (floating.widget == widget || floating.widget->isAncestorOf(widget));
        });
    }

    // Keeps room for the buttons, as they rest, where the page's foot under them is: what the page
    // lays out ends above the highest of them, so that none ever lies over a control of the page at any
    // scroll position, and the last row of a list shows whole above them. The room is kept below the
    // sight of each view of the page that scrolls and reaches under them, so that the page asks no more
    // height of its window than it did without the buttons; only a control that does not scroll, under
    // them, has the page keep the room in its bottom margin, as high as the page's layout then is.
    // A button the page has not yet put at its foot (not inside it, or standing higher than half its
    // height) asks for no room yet; a hidden one asks for none.
    void keepRoom()
    {
        m_roomPending = false;
        if (!m_page)
            return;
        QList<QRect> resting;
        for (const Floating& floating : m_floating) {
            if (!floating.widget || floating.widget->isHidden() || floating.widget->parentWidget() != m_page)
                continue;
            const QRect rest(floating.resting(), floating.widget->size());
            if (m_page->rect().contains(rest) && rest.top() >= m_page->height() / 2)
                resting.append(rest);
        }
        // The room what stands at `at` in the page asks for below its sight, from above the highest
        // button across it down to its foot; and the room at the page's foot those buttons ask for.
        const auto sightRoomFor = [&resting](const QRect& at) {
            int room = 0;
            for (const QRect& button : std::as_const(resting)) {
                if (button.left() <= at.right() && button.right() >= at.left())
                    room = qMax(room, at.bottom() + 1 - (button.top() - kRoomGap));
            }
            return room;
        };
        const auto footRoomFor = [this, &resting](const QRect& at) {
            int room = 0;
            for (const QRect& button : std::as_const(resting)) {
                if (button.left() <= at.right() && button.right() >= at.left() &&
                    at.bottom() >= button.top() - kRoomGap)
                    room = qMax(room, m_page->height() - button.top() + kRoomGap);
            }
            return room;
        };
        const int pageRoom = floatingRoomOf(m_page);
        int fixedRoom = 0;
        QList<QAbstractScrollArea*> views;
        for (QWidget* widget : m_page->findChildren<QWidget*>()) {
            bool ownWindow = false;
            QAbstractScrollArea* view = viewScrolling(widget, &ownWindow);
            if (ownWindow || ofAButton(widget))
                continue;
            if (view == widget)
                views.append(view);
            else if (!view && isControl(widget) && widget->isVisibleTo(m_page))
                // Where it stands without the room the page keeps: the margin lifts what stands at
                // its foot by as much.
                fixedRoom = qMax(fixedRoom, footRoomFor(rectIn(widget, m_page).translated(0, pageRoom)));
        }
        keepFloatingRoom(m_page, fixedRoom);
        QList<QPointer<QAbstractScrollArea>> keeping;
        for (QAbstractScrollArea* view : std::as_const(views)) {
            watch(view);
            const QRect at = rectIn(view, m_page);
            const int room = core::bounded(0, sightRoomFor(at), at.height());
            keepSightRoom(view, room);
            if (room > 0)
                keeping.append(view);
        }
        // A view that has left the page, or now lies inside another, keeps no room for the buttons.
        for (const QPointer<QAbstractScrollArea>& view : std::as_const(m_keeping))
            if (view && !keeping.contains(view))
                keepSightRoom(view, 0);
        m_keeping = keeping;
    }

    // Hears of `view` and of what holds it in the page moving, changing size or showing: where the view
    // reaches then is known once that is done.
    void watch(QAbstractScrollArea* view)
    {
        for (QWidget* holder = view; holder && holder != m_page; holder = holder->parentWidget())
            holder->installEventFilter(this);
    }

    void keepRoomLater()
    {
        if (m_roomPending)
            return;
        m_roomPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_roomPending)
                keepRoom();
        });
    }

    // Moves only the buttons whose lift changes, and only shown ones, so that a button is never
    // taken from where its page has just put it.
    void step()
    {
        followPage();
        keepRoom();
        follow();
        const int rise = lift();
        m_moving = true;
        for (Floating& floating : m_floating) {
            if (!floating.widget || floating.widget->isHidden() || floating.lifted == rise)
                continue;
            floating.raisedTo = floating.resting() - QPoint(0, rise);
            floating.widget->move(floating.raisedTo);
            floating.lifted = rise;
        }
        for (Floating& floating : m_floating)
            if (floating.widget)
                floating.widget->setProperty(kRisenBy, floating.lifted);
        m_moving = false;
    }

    QList<Floating> m_floating;
    QPointer<QWidget> m_page;
    // The views of the page keeping room for the buttons.
    QList<QPointer<QAbstractScrollArea>> m_keeping;
    bool m_roomPending = false;
    QPointer<SnackbarHost> m_host;
    bool m_moving = false;
};

} // namespace

void keepClearOfSnackbars(const QList<QWidget*>& floating)
{
    // Once only (the buttons are marked as stepping aside): a child of the button is no sign of it,
    // as a busy ring inside it may be one.
    if (floating.isEmpty() || floating.first()->property(kStepsAside).toBool())
        return;
    new SnackbarClearance(floating);
}

} // namespace core::ui
