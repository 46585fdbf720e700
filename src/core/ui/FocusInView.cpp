#include "core/ui/FocusInView.h"

#include "core/Bounds.h"

#include "core/ui/RowTab.h"
#include "core/ui/SnackbarRoom.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

namespace core::ui {

namespace {

// Room left between a control brought into view and the edge of its view.
constexpr int kInViewMargin = 8;

// Where the text cursor of `control`, a multi-line text, stands in `content`; empty for any other
// control.
QRect cursorIn(const QWidget* control, const QWidget* content)
{
    QRect cursor;
    QPoint origin;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        cursor = plain->cursorRect();
        origin = plain->viewport()->mapTo(content, QPoint(0, 0));
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(control)) {
        cursor = rich->cursorRect();
        origin = rich->viewport()->mapTo(content, QPoint(0, 0));
    }
    return cursor.translated(origin);
}

// Keeps the focused control in view: it watches the control and every holder of it up to its
// window, and brings it into view once the events of a change of size or place have run (the
// layout that follows one settles over a few of them). A control the user has scrolled wholly out
// of sight is left there until the user scrolls it back or it is given the focus again: a list
// filling in as the user scrolls it is laid out again at every step, and the view would jump back
// to a field at its top.
class FocusInView : public QObject {
public:
    FocusInView() : QObject(qApp) { connect(qApp, &QApplication::focusChanged, this, &FocusInView::changed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || (type == QEvent::Move && watched == m_focus.data()) ||
            type == QEvent::LayoutRequest)
            later();
        return QObject::eventFilter(watched, event);
    }

private:
    void changed(QWidget*, QWidget* now)
    {
        unwatch();
        m_focus = now;
        m_scrolledAway = false;
        if (!now || now->isWindow())
            return;
        // What is typed into a multi-line text stays in sight as the text cursor moves down.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(now))
            m_scrolls.append(
                connect(plain, &QPlainTextEdit::cursorPositionChanged, this, &FocusInView::typed));
        else if (auto* rich = qobject_cast<QTextEdit*>(now))
            m_scrolls.append(connect(rich, &QTextEdit::cursorPositionChanged, this, &FocusInView::typed));
        for (QWidget* at = now; at && !at->isWindow(); at = at->parentWidget()) {
            at->installEventFilter(this);
            m_watched.append(at);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(at)) {
                for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                    m_scrolls.append(connect(bar, &QScrollBar::valueChanged, this, &FocusInView::scrolled));
            }
        }
        show(now);
        later();
    }

    // A view holding the control was scrolled: by the user unless it is this rule bringing the
    // control into view. What is scrolled has moved by the time the view tells of it.
    void scrolled()
    {
        if (!m_bringing && m_focus)
            m_scrolledAway = m_focus->visibleRegion().isEmpty();
    }

    // The text cursor of the focused multi-line text moved (typing, a new line): once the text is
    // laid out, every view that holds it shows the line, when the text is taller than the view.
    void typed()
    {
        QTimer::singleShot(0, this, [this] {
            if (!m_focus || !m_focus->hasFocus())
                return;
            const QScopedValueRollback<bool> bringing(m_bringing, true);
            for (QWidget* at = m_focus->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
                auto* scroll = qobject_cast<QScrollArea*>(at);
                if (!scroll || !scroll->widget() || m_focus->height() <= scroll->viewport()->height())
                    continue;
                if (const QRect cursor = cursorIn(m_focus, scroll->widget()); !cursor.isEmpty())
                    scroll->ensureVisible(cursor.center().x(), cursor.center().y(), 0,
                                          cursor.height() / 2 + kInViewMargin);
            }
        });
    }

    void show(QWidget* control)
    {
        const QScopedValueRollback<bool> bringing(m_bringing, true);
        bringIntoView(control);
    }

    void later()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            // The focus may have come back meanwhile without Qt telling of it (to a control that
            // kept it while disabled, through a stand-in): the control that has it now is the one
            // kept in view.
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus != m_focus)
                changed(nullptr, focus);
            else if (m_focus && m_focus->hasFocus() && !m_scrolledAway)
                show(m_focus);
        });
    }

    void unwatch()
    {
        for (const QMetaObject::Connection& connection : std::as_const(m_scrolls))
            disconnect(connection);
        m_scrolls.clear();
        for (const QPointer<QWidget>& widget : std::as_const(m_watched))
            if (widget)
                widget->removeEventFilter(this);
        m_watched.clear();
    }

    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_watched;
    QList<QMetaObject::Connection> m_scrolls;
    bool m_pending = false;
    bool m_bringing = false;     // this rule is scrolling the control into view
    bool m_scrolledAway = false; // the user has scrolled the control wholly out of sight
};

// How much of the foot of `scroll`'s sight the buttons floating over it hide (those that step aside
// for the snackbars, laid over the page that holds the view).
int coveredAtFoot(const QScrollArea* scroll)
{
    const QWidget* viewport = scroll->viewport();
    const QRect sight(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size());
    int hidden = 0;
    for (QWidget* holder = scroll->parentWidget(); holder && !holder->isWindow();
         holder = holder->parentWidget())
        for (const QWidget* floating :
             holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!floating->property(snackbarroom::kStepsAside).toBool() || !floating->isVisible())
                continue;
            const QRect button(floating->mapTo(floating->window(), QPoint(0, 0)), floating->size());
            if (button.intersects(sight) && button.bottom() >= sight.bottom() - sight.height() / 2)
                hidden = qMax(hidden, sight.bottom() + 1 - button.top());
        }
    return core::bounded(0, hidden, sight.height());
}

} // namespace

void bringIntoView(QWidget* control)
{
    if (!control || !control->isVisible())
        return;
    for (QWidget* at = control->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        // A list whose rows hold actions (a card list lays its rows out as it scrolls) brings the
        // control's row into view itself. A row the user has scrolled wholly out of sight is left
        // there: the focus stays with it, and the next Tab brings the next action into view.
        if (auto* rows = at->findChild<RowTab*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->visibleRegion().isEmpty())
                return;
            if (rows->bringIntoView(control))
                continue;
        }
        auto* scroll = qobject_cast<QScrollArea*>(at);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(control))
            continue;
        // The view lays out what it scrolls first: a control placed a moment ago stands where it
        // will be drawn.
        if (QLayout* layout = scroll->widget()->layout())
            layout->activate();
        const QSize view = scroll->viewport()->size();
        if (control->height() > view.height())
            continue;
        const int across = qBound(0, (view.width() - control->width()) / 2, kInViewMargin);
        const int upAndDown = qBound(0, (view.height() - control->height()) / 2, kInViewMargin);
        // The whole control, not only its text cursor (which is all the view would show of a text).
        const QRect whole(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        scroll->ensureVisible(whole.center().x(), whole.center().y(), whole.width() / 2 + across,
                              whole.height() / 2 + upAndDown);
        // Buttons floating over the view's foot (a save laid over the form) hide what lies under
        // them: the control stands whole above them, when it fits there.
        const int hidden = coveredAtFoot(scroll);
        const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        const int sightFoot = view.height() - hidden - upAndDown;
        if (hidden > 0 && shown.bottom() >= sightFoot && shown.height() <= sightFoot - upAndDown)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + shown.bottom() + 1 -
                                                  sightFoot);
    }
}

void keepFocusInView()
{
    static QPointer<FocusInView> keeper;
    if (!keeper && qApp)
        keeper = new FocusInView;
}

} // namespace core::ui
