/*
 * Decides which widgets of a window can be used at the moment, given its open dialogs, its stack
 * of pages and the system boxes standing over it, and enforces the answer on assistive tools.
 * isOutOfReach() works this out afresh from the widget tree and the list of system boxes, so there
 * is no cached state to keep in step. An accessibility factory wraps the interface of each widget
 * in a ReachGuard, which puts that question before it lets an action through. Code that changes
 * the layers calls tell(), which renews the guards of the window and then informs the listeners.
 */
#include "core/ui/WindowLayers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QStackedWidget>

#include <vector>

namespace core::ui {

// The factory is put in place with the first dialog at the latest, so interfaces made from then on
// are guarded.
DialogLayer::DialogLayer(QWidget* anyWidgetOfWindow, QWidget* content)
    : WindowOverlay(anyWidgetOfWindow), m_content(content)
{
    layers::guardReach();
}

// True for the first call alone, so that of several ways to close a dialog just one carries out
// the ending. From then on openDialogs() passes over this dialog, even while it is still a child
// of the window.
bool DialogLayer::markFinished()
{
    if (m_finished)
        return false;
    m_finished = true;
    return true;
}

namespace layers {

namespace {

// The boxes of the system's own standing now, over whichever window.
std::vector<const SystemBoxLayer*>& systemBoxes()
{
    static std::vector<const SystemBoxLayer*> open;
    return open;
}

const char* const kRouteStack = "_taviroRouteStack";

// An empty context has two meanings, which forGood tells apart: none was given, and the listener
// stays for the whole run, or the context was destroyed, and the listener is dropped at the next
// tell().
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

// Searches the window at all depths and takes the first marked stack; null when the window has
// none.
QStackedWidget* routeStackOf(const QWidget* anyWidgetOfWindow)
{
    for (QStackedWidget* stack : anyWidgetOfWindow->window()->findChildren<QStackedWidget*>())
        if (isRouteStack(stack))
            return stack;
    return nullptr;
}

} // namespace

// Starts with the widget itself, so a dialog is its own answer. parentWidget() also crosses from
// one window to its parent, so a popup whose parent lies in a dialog belongs to that dialog.
DialogLayer* dialogOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<DialogLayer*>(const_cast<QWidget*>(w)))
            return dialog;
    }
    return nullptr;
}

// The dialogs are direct children of the window, and Qt keeps children in stacking order, raise()
// moving one to the end. The list therefore runs from the lowest to the topmost, which topDialog()
// relies on when it takes the last.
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

bool hasSystemBox(const QWidget* anyWidgetOfWindow)
{
    const std::vector<const SystemBoxLayer*>& open = systemBoxes();
    return anyWidgetOfWindow && std::any_of(open.cbegin(), open.cend(), [anyWidgetOfWindow](const auto* box) {
               return box->holds(anyWidgetOfWindow);
           });
}

// Asks three things in turn: whether a system box holds the window, whether the topmost dialog
// covers the widget, and whether the widget lies on a page that is not the current one. Null and a
// window itself count as in reach.
bool isOutOfReach(const QWidget* widget)
{
    if (!widget || widget->isWindow())
        return false;
    if (hasSystemBox(widget))
        return true;
    const QWidget* window = widget->window();
    // The part of the window that holds `widget`: a dialog, the snackbars, or what lies under them.
    const QWidget* part = widget;
    // Climbs to the direct child of the window, since only siblings can be compared by their place
    // in the stacking order.
    while (part->parentWidget() && part->parentWidget() != window)
        part = part->parentWidget();
    // With the children pages, dialog A, dialog B and a snackbar, B is on top at index 2. The
    // pages (0) and A (1) are out of reach, while the snackbar (3) goes on to the page test below.
    if (const DialogLayer* top = topDialog(widget); top && part != top) {
        // Drawn over the topmost dialog, it is above the barrier too.
        const QObjectList& parts = window->children();
        // The index test covers what lies under the top dialog. The cast catches a finished dialog
        // that is still a child above it: its place is higher, yet it must not be used any more.
        if (parts.indexOf(const_cast<QWidget*>(part)) < parts.indexOf(const_cast<DialogLayer*>(top)) ||
            qobject_cast<const DialogLayer*>(part))
            return true;
    }
    // The nearest route stack above the widget decides; a widget outside such a stack is in reach.
    for (const QWidget* up = widget; up; up = up->parentWidget())
        if (const QWidget* stack = up->parentWidget(); isRouteStack(stack))
            return static_cast<const QStackedWidget*>(stack)->currentWidget() != up;
    return false;
}

namespace {

// Empty until checkPresses() fills it, which answeredInPlace() tests before calling.
std::function<bool(QWidget*)>& pressCheck()
{
    static std::function<bool(QWidget*)> check;
    return check;
}

// What a screen reader or another program reaches a control by: the interface Qt gives it, asked
// through this one, which refuses what would act on the control while it is out of reach and
// passes all the rest on. It reads the reach at each request: the same control is in reach again
// once its dialog has closed.
class ReachGuard : public QAccessibleInterface,
                   public QAccessibleActionInterface,
                   public QAccessibleEditableTextInterface,
                   public QAccessibleValueInterface {
public:
    explicit ReachGuard(QAccessibleInterface* own) : m_own(QAccessible::uniqueId(own)) {}
    ~ReachGuard() override
    {
        // Qt keeps the control's own interface among its interfaces: it goes with this one.
        if (m_own && QAccessible::accessibleInterface(m_own))
            QAccessible::deleteAccessibleInterface(m_own);
    }
    ReachGuard(const ReachGuard&) = delete;
    ReachGuard& operator=(const ReachGuard&) = delete;

    // Here and in the forwarders below, a control whose own interface is gone gives a neutral
    // answer, such as null, zero, -1 or an empty string.
    bool isValid() const override { return own() && own()->isValid(); }
    QObject* object() const override { return own() ? own()->object() : nullptr; }
    QWindow* window() const override { return own() ? own()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return own() ? own()->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>{};
    }
    QAccessibleInterface* focusChild() const override { return own() ? own()->focusChild() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return own() ? own()->childAt(x, y) : nullptr;
    }
    QAccessibleInterface* parent() const override { return own() ? own()->parent() : nullptr; }
    QAccessibleInterface* child(int index) const override { return own() ? own()->child(index) : nullptr; }
    int childCount() const override { return own() ? own()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return own() ? own()->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text t) const override { return own() ? own()->text(t) : QString(); }
    // Only a change of the value acts on the control, so only that is refused out of reach; a name
    // or description still passes.
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (own() && (t != QAccessible::Value || inReach()))
            own()->setText(t, text);
    }
    QRect rect() const override { return own() ? own()->rect() : QRect(); }
    QAccessible::Role role() const override { return own() ? own()->role() : QAccessible::NoRole; }
    // Out of reach, the control still reports its other states and merely stops being offered as a
    // target for the focus.
    QAccessible::State state() const override
    {
        QAccessible::State state = own() ? own()->state() : QAccessible::State();
        if (!inReach())
            state.focusable = false;
        return state;
    }
    QColor foregroundColor() const override { return own() ? own()->foregroundColor() : QColor(); }
    QColor backgroundColor() const override { return own() ? own()->backgroundColor() : QColor(); }
    // Null where the control itself lacks the interface, so the guard never claims an ability it
    // cannot forward. The three interfaces that can act on the control are answered by the guard,
    // the others by the control. The casts are needed because each base has its own address within
    // this object, and a void pointer would lose the adjustment.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        void* theirs = own() ? own()->interface_cast(type) : nullptr;
        if (!theirs)
            return nullptr;
        switch (type) {
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        default:
            return theirs;
        }
    }

    // Out of reach, a control offers no action: nothing to press, nothing to focus.
    QStringList actionNames() const override
    {
        return inReach() && own() && own()->actionInterface() ? own()->actionInterface()->actionNames()
                                                              : QStringList();
    }
    // Names, descriptions and key bindings merely describe, so they are passed on whatever the
    // reach.
    QString localizedActionName(const QString& name) const override
    {
        return own() && own()->actionInterface() ? own()->actionInterface()->localizedActionName(name)
                                                 : QString();
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return own() && own()->actionInterface() ? own()->actionInterface()->localizedActionDescription(name)
                                                 : QString();
    }
    // Tests the reach again, since a client may hold an action name it read before a dialog
    // opened. A press is first offered to the installed check; when that returns true, the
    // control's own action is not run.
    void doAction(const QString& name) override
    {
        if (!inReach() || !own() || !own()->actionInterface())
            return;
        if (name == pressAction() && answeredInPlace())
            return;
        own()->actionInterface()->doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return own() && own()->actionInterface() ? own()->actionInterface()->keyBindingsForAction(name)
                                                 : QStringList();
    }

    // The three edits go through editable(), which is null out of reach, so they then do nothing.
    void deleteText(int start, int end) override
    {
        if (QAccessibleEditableTextInterface* edit = editable())
            edit->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* edit = editable())
            edit->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* edit = editable())
            edit->replaceText(start, end, text);
    }

    QVariant currentValue() const override { return value() ? value()->currentValue() : QVariant(); }
    // Reading the value and its bounds is allowed at all times; setting it needs the control in
    // reach.
    void setCurrentValue(const QVariant& to) override
    {
        if (inReach() && value())
            value()->setCurrentValue(to);
    }
    QVariant maximumValue() const override { return value() ? value()->maximumValue() : QVariant(); }
    QVariant minimumValue() const override { return value() ? value()->minimumValue() : QVariant(); }
    QVariant minimumStepSize() const override { return value() ? value()->minimumStepSize() : QVariant(); }

private:
    QAccessibleInterface* own() const { return QAccessible::accessibleInterface(m_own); }
    // An object that is not a widget, or is gone, has no layer to be judged by and counts as in
    // reach.
    bool inReach() const
    {
        const auto* widget = qobject_cast<const QWidget*>(object());
        return !widget || !isOutOfReach(widget);
    }
    QAccessibleEditableTextInterface* editable() const
    {
        QAccessibleInterface* theirs = own();
        return theirs && inReach() ? static_cast<QAccessibleEditableTextInterface*>(
                                         theirs->interface_cast(QAccessible::EditableTextInterface))
                                   : nullptr;
    }
    QAccessibleValueInterface* value() const { return own() ? own()->valueInterface() : nullptr; }
    // True when the installed check has dealt with the press; false when no check is installed.
    bool answeredInPlace() const
    {
        auto* widget = qobject_cast<QWidget*>(object());
        return widget && pressCheck() && pressCheck()(widget);
    }

    // An id and not a pointer: Qt may delete the interface first, and the lookup in own() then
    // gives null where a pointer would dangle.
    QAccessible::Id m_own;
};

// Set while guardedInterface() asks Qt for the widget's own interface. That request runs through
// the factories again, this one included; without the flag it would call itself without end.
bool askingOwnInterface = false;

// Gives every widget a guarded interface around the one Qt makes for it.
QAccessibleInterface* guardedInterface(const QString&, QObject* object)
{
    // Null tells Qt to go on to the next factory, or to its own interface for the widget.
    if (askingOwnInterface || !object || !object->isWidgetType())
        return nullptr;
    askingOwnInterface = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingOwnInterface = false;
    return own ? new ReachGuard(own) : nullptr;
}

// The guarded interface of every control of the window of `anyWidgetOfWindow`: one that Qt or a
// factory of the kit made unguarded before (before the guard, or while a factory installed later
// came first) is made again.
void guardWindow(const QWidget* anyWidgetOfWindow)
{
    // The factory must come first before an interface is dropped below, or the replacement could
    // be unguarded again.
    guardReach();
    const QWidget* window = anyWidgetOfWindow->window();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren() leaves out the window itself, which needs a guard too.
    widgets.prepend(const_cast<QWidget*>(window));
    for (QWidget* widget : std::as_const(widgets)) {
        // Asking makes an interface where there was none, already guarded. An older unguarded one
        // is only deleted here; the next request for it makes the guarded one.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (iface && !dynamic_cast<ReachGuard*>(iface))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

} // namespace

// Can be called again at will: removing before installing keeps a single entry and moves it to the
// end. Qt ignores the installation of a factory it already has, so without the removal it would
// keep its old place. Does nothing while there is no application object.
void guardReach()
{
    if (!qApp)
        return;
    // Asked first among the factories: the last one installed is.
    QAccessible::removeFactory(guardedInterface);
    QAccessible::installFactory(guardedInterface);
}

// There is one check for the whole program: a later call replaces the earlier one, and an empty
// function takes it away.
void checkPresses(std::function<bool(QWidget* control)> check)
{
    pressCheck() = std::move(check);
}

// The mark is a property on the stack itself, so it goes when the stack does and no list has to be
// kept.
void addRouteStack(QStackedWidget* stack)
{
    guardReach();
    stack->setProperty(kRouteStack, true);
}

// Tests the type as well as the mark, which is what lets the callers static_cast the widget to
// QStackedWidget. False for null.
bool isRouteStack(const QWidget* widget)
{
    return widget && qobject_cast<const QStackedWidget*>(widget) && widget->property(kRouteStack).toBool();
}

// The page is the last one in the stack, found by its index and not through currentWidget(). Null
// when there is no route stack, when it is hidden or when it is empty.
QWidget* shownPage(const QWidget* anyWidgetOfWindow)
{
    const QStackedWidget* stack = routeStackOf(anyWidgetOfWindow);
    if (!stack || !stack->isVisible() || stack->count() == 0)
        return nullptr;
    return stack->widget(stack->count() - 1);
}

// An open dialog comes before the page under it.
QWidget* shownForm(const QWidget* anyWidgetOfWindow)
{
    if (DialogLayer* top = topDialog(anyWidgetOfWindow))
        return top->content();
    return shownPage(anyWidgetOfWindow);
}

// The innermost dialog around the widget decides if there is one, then the nearest route stack,
// then the window. A dialog already marked finished counts as not shown, even while it is still
// visible.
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
    // What is out of reach has changed: every control of the window answers through its guard.
    guardWindow(anyWidgetOfWindow);
    std::vector<Listener>& all = listeners();
    // Listeners whose context was destroyed since the last change are cleared out here, so they
    // need no call to unsubscribe.
    std::erase_if(all, [](const Listener& listener) { return !listener.forGood && !listener.context; });
    // A copy: a listener may add another while it is told.
    const std::vector<Listener> now = all;
    // The context is tested again because a listener told earlier in this loop may have destroyed
    // it; the QPointer in the copy goes null as well.
    for (const Listener& listener : now)
        if (listener.forGood || listener.context)
            listener.hear(anyWidgetOfWindow, change);
}

// A null context keeps the listener for good. One added while tell() is running hears from the
// next change on.
void listen(const QObject* context,
            std::function<void(const QWidget* anyWidgetOfWindow, Change change)> listener)
{
    listeners().push_back({context, context == nullptr, std::move(listener)});
}

} // namespace layers

// Without a widget the box stands over every window of the program, otherwise over the one window
// given.
SystemBoxLayer::SystemBoxLayer(const QWidget* anyWidgetOfWindow, const QWidget* box)
    : m_window(anyWidgetOfWindow ? anyWidgetOfWindow->window() : nullptr), m_box(box),
      m_everyWindow(anyWidgetOfWindow == nullptr)
{
    // Entered in the list before the guards are renewed, so the controls already count as out of
    // reach when they are next asked.
    layers::systemBoxes().push_back(this);
    // Everything it holds answers a screen reader through its guard from now on.
    if (m_window) {
        layers::guardWindow(m_window);
        return;
    }
    // holds() leaves out the window of the box itself, whose controls must stay usable.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (holds(window))
            layers::guardWindow(window);
}

SystemBoxLayer::~SystemBoxLayer()
{
    close();
}

// Takes effect once: the destructor calls it again after an early close and then finds nothing to
// do. Leaving the list is also what keeps hasSystemBox() from reading a destroyed box.
void SystemBoxLayer::close()
{
    if (!m_open)
        return;
    m_open = false;
    std::erase(layers::systemBoxes(), this);
}

// Once closed it holds nothing, and it never holds the window its own box is in.
bool SystemBoxLayer::holds(const QWidget* widget) const
{
    if (!m_open || !widget || (m_box && widget->window() == m_box->window()))
        return false;
    return m_everyWindow || (m_window && widget->window() == m_window);
}

} // namespace core::ui
