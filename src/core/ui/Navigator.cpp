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
const char* const kPopCallback = "_taviroPopCallback";
struct CallbackHolder {
    Navigator::PopCallback callback;
};
} // namespace

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    layers::addRouteStack(this);
    keepFocusThroughBusy();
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
    if (onPopped) {
        auto* holder = new CallbackHolder{std::move(onPopped)};
        page->setProperty(kPopCallback, QVariant::fromValue(static_cast<void*>(holder)));
        connect(page, &QObject::destroyed, this, [holder] { delete holder; });
    }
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
            if (!holdsTypedInput(page)) {
                leave->click();
                return;
            }
            QPointer<QAbstractButton> held(leave);
            askBeforeDropping(this, [held] {
                if (held && held->isEnabled())
                    held->click();
            });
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
    if (runCallback) {
        if (auto* holder = static_cast<CallbackHolder*>(page->property(kPopCallback).value<void*>()))
            callback = holder->callback;
    }
    removeWidget(page);
    page->hide();
    page->deleteLater();
    if (QWidget* now = top()) {
        setCurrentWidget(now);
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
