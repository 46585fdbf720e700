#include "core/ui/Navigator.h"

#include "core/ui/FocusRules.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace core::ui {

namespace {
const char* const kPushed = "_taviroPushed";
// What a page pushed keeps of its push: the callback of its pop, and what had the focus.
struct Pushed {
    Navigator::PopCallback callback;
    QPointer<QWidget> openedFrom;
};
} // namespace

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    layers::addRouteStack(this);
    keepInputOnLeaving();
    keepFocusThroughBusy();
    keepKeysInReach();
    keepFocusInView();
    keepScrolledPartsOffTab();
}

Navigator* Navigator::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return nav;
    }
    return widget->window()->findChild<Navigator*>();
}

void Navigator::push(QWidget* page, PopCallback onPopped)
{
    auto* pushed = new Pushed{std::move(onPopped), QApplication::focusWidget()};
    page->setProperty(kPushed, QVariant::fromValue(static_cast<void*>(pushed)));
    connect(page, &QObject::destroyed, this, [pushed] { delete pushed; });
    addWidget(page);
    setCurrentWidget(page);
    watchTypedInput(page);
    if (!focusFirstField(page, false))
        page->setFocus();
    layers::tell(this, layers::Change::ViewChanged);
    emit topChanged(page);
}

void Navigator::keyPressEvent(QKeyEvent* event)
{
    if (pressFocusedButton(event, this))
        return;
    // Escape leaves a pushed page as its button to leave by does, asking first while what the user
    // typed there would be lost.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && count() > 1) {
        QWidget* page = top();
        watchTypedInput(page);
        if (QAbstractButton* leave = wayOutOf(page)) {
            leaveBy(leave);
            return;
        }
    }
    QStackedWidget::keyPressEvent(event);
}

// A page pushed over the first one holds the keyboard: Tab and Shift+Tab go round its own controls
// in the order they are drawn.
bool Navigator::focusNextPrevChild(bool next)
{
    QWidget* page = top();
    if (count() <= 1 || !page)
        return QStackedWidget::focusNextPrevChild(next);
    const QList<QWidget*> order = tabOrder(page);
    if (order.isEmpty())
        return QStackedWidget::focusNextPrevChild(next);
    const qsizetype at = order.indexOf(QApplication::focusWidget());
    const qsizetype size = order.size();
    const qsizetype to = at < 0 ? (next ? 0 : size - 1) : (at + (next ? 1 : size - 1)) % size;
    order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Navigator::removeTop(bool runCallback, const QVariant& result)
{
    QWidget* page = top();
    if (!page)
        return;
    PopCallback callback;
    QPointer<QWidget> openedFrom;
    if (auto* pushed = static_cast<Pushed*>(page->property(kPushed).value<void*>())) {
        if (runCallback)
            callback = pushed->callback;
        openedFrom = pushed->openedFrom;
    }
    removeWidget(page);
    page->hide();
    page->deleteLater();
    if (QWidget* now = top()) {
        setCurrentWidget(now);
        // The focus goes back to what had it when the page was pushed (the button that opened it),
        // as it had it; when that has gone, to the first control of the page shown now.
        if (openedFrom && now->isAncestorOf(openedFrom) && openedFrom->isVisible() && openedFrom->isEnabled())
            openedFrom->setFocus(kFocusGivenBack);
        else if (QWidget* focus = QApplication::focusWidget(); !focus || !now->isAncestorOf(focus))
            focusFirstField(now, true);
        layers::tell(this, layers::Change::ViewChanged);
        emit topChanged(now);
    }
    if (callback)
        callback(result);
}

void Navigator::pop(const QVariant& result)
{
    if (count() <= 1)
        return;
    removeTop(true, result);
}

void Navigator::replace(QWidget* page)
{
    QWidget* old = top();
    addWidget(page);
    setCurrentWidget(page);
    if (old) {
        removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    page->setFocus();
    layers::tell(this, layers::Change::ViewChanged);
    emit topChanged(page);
}

void Navigator::resetTo(QWidget* page)
{
    addWidget(page);
    setCurrentWidget(page);
    while (count() > 1) {
        QWidget* w = widget(0);
        removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    page->setFocus();
    layers::tell(this, layers::Change::ViewChanged);
    emit topChanged(page);
}

void Navigator::popToRoot()
{
    while (count() > 1)
        removeTop(false, {});
}

} // namespace core::ui
