#include "core/ui/FocusInView.h"

#include "core/ui/RowTab.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace core::ui {

namespace {

// Room left between a control brought into view and the edge of its view.
constexpr int kInViewMargin = 8;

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
        scroll->ensureWidgetVisible(control, across, upAndDown);
    }
}

void keepFocusInView()
{
    static QPointer<FocusInView> keeper;
    if (!keeper && qApp)
        keeper = new FocusInView;
}

} // namespace core::ui
