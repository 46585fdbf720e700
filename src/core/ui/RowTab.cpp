/*
 * Moves the keyboard focus through a list's rows by row number, not by the window's focus chain. A
 * Tab press on a watched control goes to the next stop in its row, else to the nearest row that
 * has one; focus arriving by Tab from outside is sent to the first or last row's stop. Rows are
 * reached only through the callbacks in m_rows, so asking for a row's parts may make the list
 * scroll and bind it.
 */
#include "core/ui/RowTab.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <utility>

namespace core::ui {

RowTab::RowTab(QWidget* list, Rows rows) : QObject(list), m_list(list), m_rows(std::move(rows)) {}

// A widget with a focus proxy is skipped, since focusing it would focus the proxy. Visibility is
// judged relative to the row, so a row that is itself hidden still reports its stops.
QList<QWidget*> RowTab::stopsOf(QWidget* rowWidget)
{
    QList<QWidget*> stops;
    QList<QWidget*> all{rowWidget};
    all += rowWidget->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(all))
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
            widget->isVisibleTo(rowWidget) && widget->isEnabled())
            stops.append(widget);
    return stops;
}

// Filters only the controls that exist and accept focus at this call; one added to the row later
// is not watched.
void RowTab::watch(QWidget* rowWidget)
{
    rowWidget->installEventFilter(this);
    for (QWidget* widget : rowWidget->findChildren<QWidget*>())
        if (widget->focusPolicy() != Qt::NoFocus)
            widget->installEventFilter(this);
}

QList<QWidget*> RowTab::stopsOfRow(int row) const
{
    QList<QWidget*> stops;
    for (QWidget* part : m_rows.parts(row))
        stops += stopsOf(part);
    return stops;
}

// A start outside the rows, such as -1 for an empty list, gives null at once.
QWidget* RowTab::nearestStop(int row, bool next) const
{
    const int count = m_rows.count();
    for (int at = row; at >= 0 && at < count; at += next ? 1 : -1) {
        const QList<QWidget*> stops = stopsOfRow(at);
        if (!stops.isEmpty())
            return next ? stops.first() : stops.last();
    }
    return nullptr;
}

void RowTab::focusOn(QWidget* stop, bool next)
{
    // setFocus can deliver FocusIn before it returns; the flag keeps eventFilter from taking that
    // for an entry from outside.
    const QScopedValueRollback<bool> moving(m_moving, true);
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool RowTab::bringIntoView(QWidget* control)
{
    const int row = control ? m_rows.rowOf(control) : -1;
    if (row < 0)
        return false;
    m_rows.bringIntoView(row, control);
    return true;
}

bool RowTab::move(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    const int row = focus && m_list->isAncestorOf(focus) ? m_rows.rowOf(focus) : -1;
    if (row < 0)
        return false;
    const QList<QWidget*> stops = stopsOfRow(row);
    // A focused widget that is no stop gives -1: Tab then takes the row's first stop, Shift+Tab
    // the row before.
    const qsizetype at = stops.indexOf(focus);
    QWidget* to = nullptr;
    if (next && at + 1 < stops.size())
        to = stops.at(at + 1);
    else if (!next && at > 0)
        to = stops.at(at - 1);
    else
        to = nearestStop(row + (next ? 1 : -1), next);
    if (!to) {
        // Out of the rows: the last row (or the first) is in sight, so that what the list does next
        // starts from the action the focus is on.
        if (focus->isVisible() && m_rows.rowOf(focus) == row)
            m_rows.bringIntoView(row, focus);
        return false;
    }
    focusOn(to, next);
    return true;
}

bool RowTab::eventFilter(QObject* watched, QEvent* event)
{
    // An ignored key travels on to the parent, which may be watched too; this test handles it
    // once.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        // Before the widget's own handling of the key, which would follow the window's focus chain.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const bool back = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if ((back || key->key() == Qt::Key_Tab) && move(!back))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!m_moving && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // Come into the rows by Tab from outside them: to the first row's first action, or by
        // Shift+Tab to the last row's last, whichever rows are in sight.
        const bool next = reason == Qt::TabFocusReason;
        QWidget* to = nearestStop(next ? 0 : m_rows.count() - 1, next);
        if (to && to != widget) {
            focusOn(to, next);
            return QObject::eventFilter(watched, event);
        }
    }
    if (widget->hasFocus()) {
        const int row = m_rows.rowOf(widget);
        if (row >= 0)
            m_rows.bringIntoView(row, widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace core::ui
