#include "core/ui/WindowLayers.h"

#include <QStackedWidget>

#include <vector>

namespace core::ui {

DialogLayer::DialogLayer(QWidget* anyWidgetOfWindow, QWidget* content)
    : WindowOverlay(anyWidgetOfWindow), m_content(content)
{
}

bool DialogLayer::markFinished()
{
    if (m_finished)
        return false;
    m_finished = true;
    return true;
}

namespace layers {

namespace {

const char* const kRouteStack = "_taviroRouteStack";

struct Listener {
    QPointer<const QObject> context;
    bool forGood = false;
    std::function<void(const QWidget*, Change)> hear;
};

std::vector<Listener>& listeners()
{
    static std::vector<Listener> all;
    return all;
}

QStackedWidget* routeStackOf(const QWidget* anyWidgetOfWindow)
{
    for (QStackedWidget* stack : anyWidgetOfWindow->window()->findChildren<QStackedWidget*>())
        if (isRouteStack(stack))
            return stack;
    return nullptr;
}

} // namespace

DialogLayer* dialogOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<DialogLayer*>(const_cast<QWidget*>(w)))
            return dialog;
    }
    return nullptr;
}

QList<DialogLayer*> openDialogs(const QWidget* anyWidgetOfWindow)
{
    QList<DialogLayer*> result;
    for (auto* dialog : anyWidgetOfWindow->window()->findChildren<DialogLayer*>(Qt::FindDirectChildrenOnly)) {
        if (!dialog->isFinished())
            result.append(dialog);
    }
    return result;
}

DialogLayer* topDialog(const QWidget* anyWidgetOfWindow)
{
    const QList<DialogLayer*> open = openDialogs(anyWidgetOfWindow);
    return open.isEmpty() ? nullptr : open.last();
}

bool isOutOfReach(const QWidget* widget)
{
    if (!widget)
        return false;
    const DialogLayer* top = topDialog(widget);
    return top && !top->isAncestorOf(widget);
}

void addRouteStack(QStackedWidget* stack)
{
    stack->setProperty(kRouteStack, true);
}

bool isRouteStack(const QWidget* widget)
{
    return widget && qobject_cast<const QStackedWidget*>(widget) && widget->property(kRouteStack).toBool();
}

QWidget* shownPage(const QWidget* anyWidgetOfWindow)
{
    const QStackedWidget* stack = routeStackOf(anyWidgetOfWindow);
    if (!stack || !stack->isVisible() || stack->count() == 0)
        return nullptr;
    return stack->widget(stack->count() - 1);
}

bool isLayerShown(const QWidget* widget)
{
    if (const DialogLayer* dialog = dialogOf(widget))
        return dialog->isVisible() && !dialog->isFinished();
    for (const QWidget* up = widget; up; up = up->parentWidget())
        if (const auto* stack = up->parentWidget(); isRouteStack(stack))
            return static_cast<const QStackedWidget*>(stack)->currentWidget() == up && stack->isVisible();
    return widget->window()->isVisible();
}

void tell(const QWidget* anyWidgetOfWindow, Change change)
{
    std::vector<Listener>& all = listeners();
    std::erase_if(all, [](const Listener& listener) { return !listener.forGood && !listener.context; });
    // A copy: a listener may add another while it is told.
    const std::vector<Listener> now = all;
    for (const Listener& listener : now)
        if (listener.forGood || listener.context)
            listener.hear(anyWidgetOfWindow, change);
}

void listen(const QObject* context,
            std::function<void(const QWidget* anyWidgetOfWindow, Change change)> listener)
{
    listeners().push_back({context, context == nullptr, std::move(listener)});
}

} // namespace layers

} // namespace core::ui
