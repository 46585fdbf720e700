#include "core/ui/FocusRules.h"

#include "core/ui/AccessibleNames.h"
#include "core/ui/ControlKind.h"
#include "core/ui/RowTab.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace core::ui {

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled() && !widget->focusProxy();
}

// A control where the user types or chooses a value (read-only fields only show one).
bool refreshes(const QKeySequence& keys)
{
    return keys == QKeySequence(Qt::Key_F5) ||
           QKeySequence::keyBindings(QKeySequence::Refresh).contains(keys);
}

bool isField(const QWidget* widget)
{
    if (isTextField(widget))
        return true;
    // A field filled by its picker is read-only and a field all the same: Return opens its picker.
    if (isFilledByPicker(widget))
        return true;
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

} // namespace

namespace {

// The controls of `area` that take Tab, in the order of the window's focus chain.
QList<QWidget*> chainOrder(const QWidget* area)
{
    QList<QWidget*> order;
    if (!area)
        return order;
    // The focus chain runs through the whole window: the area's part of it, in its order.
    QWidget* widget = const_cast<QWidget*>(area);
    for (int guard = 0; guard < 100000; ++guard) {
        widget = widget->nextInFocusChain();
        if (!widget || widget == area)
            break;
        if (area->isAncestorOf(widget) && takesTab(widget) && !order.contains(widget))
            order.append(widget);
    }
    return order;
}

// A button that saves the form: its default button, or a button named for saving.
bool isSaveButton(const QWidget* widget)
{
    static const QRegularExpression saveName(QStringLiteral("^(save|submit|enregistrer|valider)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button)
        return false;
    if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->isDefault())
        return true;
    return saveName.match(button->objectName()).hasMatch();
}

// Appends the controls of `taking` that `holder` holds, in the order they are drawn: its children
// that hold some (those of `holding`) or are some, top to bottom and a row left to right, each
// followed by what it holds.
void appendAsDrawn(const QWidget* holder, const QSet<const QWidget*>& taking,
                   const QSet<const QWidget*>& holding, QList<QWidget*>& drawn)
{
    QList<QWidget*> children;
    for (QObject* object : holder->children())
        if (auto* child = qobject_cast<QWidget*>(object);
            child && !child->isWindow() && (taking.contains(child) || holding.contains(child)))
            children.append(child);
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Children side by side make a row: one that starts above the middle of the row's first child,
    // or of itself when it is the lower, is beside it (a tall list or frame does not take in all
    // that stands at its height); each row is read from left to right.
    for (qsizetype start = 0; start < children.size();) {
        const QRect first = children.at(start)->geometry();
        qsizetype end = start + 1;
        while (end < children.size()) {
            const QRect next = children.at(end)->geometry();
            if (next.top() >= first.top() + qMax(1, qMin(first.height(), next.height()) / 2))
                break;
            ++end;
        }
        std::stable_sort(children.begin() + start, children.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
    for (QWidget* child : std::as_const(children)) {
        if (taking.contains(child))
            drawn.append(child);
        if (holding.contains(child))
            appendAsDrawn(child, taking, holding, drawn);
    }
}

} // namespace

QList<QWidget*> tabOrder(const QWidget* area)
{
    QList<QWidget*> order = chainOrder(area);
    // A scrolled part whose controls take Tab is no stop of its own: the focus on one of them
    // brings it into view.
    order.removeIf([&order](const QWidget* widget) {
        if (!qobject_cast<const QScrollArea*>(widget))
            return false;
        return std::any_of(order.cbegin(), order.cend(),
                           [widget](const QWidget* other) { return widget->isAncestorOf(other); });
    });
    if (order.size() < 2)
        return order;
    // A part shown a moment ago (a form come up once it has read what it needs) is not laid out
    // yet: its controls are placed first, where they will be drawn.
    QList<QWidget*> holders{const_cast<QWidget*>(area)};
    holders += area->findChildren<QWidget*>();
    for (QWidget* holder : std::as_const(holders))
        if (QLayout* layout = holder->layout(); layout && holder->isVisible())
            layout->activate();
    // Each holder orders what it holds by where it is drawn in it, whatever the order it was made
    // in: a scrolled part keeps its place among what stands around it.
    QSet<const QWidget*> holding;
    for (const QWidget* widget : std::as_const(order))
        for (const QWidget* up = widget->parentWidget(); up && up != area && !holding.contains(up);
             up = up->parentWidget())
            holding.insert(up);
    const QSet<const QWidget*> taking(order.cbegin(), order.cend());
    QList<QWidget*> drawn;
    drawn.reserve(order.size());
    appendAsDrawn(area, taking, holding, drawn);
    // The save button comes after the last field, wherever it is drawn (in the bar at the top).
    qsizetype lastField = -1;
    for (qsizetype i = 0; i < drawn.size(); ++i)
        if (isField(drawn.at(i)))
            lastField = i;
    for (qsizetype i = 0; i < lastField; ++i) {
        if (isSaveButton(drawn.at(i))) {
            drawn.move(i, lastField);
            break;
        }
    }
    return drawn;
}

namespace {

QWidget* firstField(const QWidget* area)
{
    for (QWidget* widget : tabOrder(area))
        if (isField(widget))
            return widget;
    return nullptr;
}

// A form that shows no field yet (still loading behind another page of its stack, or a field made
// anew as it came up) gives its first field the focus once a page with one comes up, as long as the focus is
// still where it was put in the meantime: the user who has moved it keeps it where it is.
class FirstFieldWatch : public QObject {
public:
    static inline const QString kName = QStringLiteral("_taviroFirstFieldWatch");

    FirstFieldWatch(QWidget* area, QWidget* placed) : QObject(area), m_area(area), m_placed(placed)
    {
        setObjectName(kName);
        // Looked for once the page that comes up is filled: a form shows its page before it enables
        // the fields on it.
        for (QStackedWidget* stack : area->findChildren<QStackedWidget*>())
            connect(stack, &QStackedWidget::currentChanged, this, &FirstFieldWatch::look,
                    Qt::QueuedConnection);
        // A field put in a shown form (made again for another look as the form came up) shows only
        // once the events already posted have run: it is looked for again after them.
        QMetaObject::invokeMethod(this, &FirstFieldWatch::look, Qt::QueuedConnection);
    }

private:
    void look()
    {
        // The window's own focus: the same while it is active, and kept while it is not.
        QWidget* focus = m_area->window()->focusWidget();
        if (focus && focus != m_placed) {
            deleteLater();
            return;
        }
        if (QWidget* field = firstField(m_area)) {
            field->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
    }

    QWidget* m_area;
    QPointer<QWidget> m_placed;
};

// The focus of an area without a field: its default or first button when `orButton`, else itself.
bool focusWithoutField(QWidget* area, bool orButton)
{
    const QList<QWidget*> order = tabOrder(area);
    if (orButton) {
        QAbstractButton* first = nullptr;
        for (QWidget* widget : order) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (!button)
                continue;
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault()) {
                first = push;
                break;
            }
            if (!first)
                first = button;
        }
        if (first) {
            first->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (!area->isVisible() || !area->isEnabled())
        return false;
    area->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace

bool focusFirstField(QWidget* area, bool orButton)
{
    if (!area)
        return false;
    if (QWidget* field = firstField(area)) {
        field->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (QObject* watch : area->findChildren<QObject*>(FirstFieldWatch::kName, Qt::FindDirectChildrenOnly))
        delete watch;
    const bool placed = focusWithoutField(area, orButton);
    if (placed)
        new FirstFieldWatch(area, area->window()->focusWidget());
    return placed;
}

void focusChosenEntry(const QList<QWidget*>& entries, QWidget* chosen)
{
    QWidget* entry = chosen;
    for (qsizetype i = 0; !entry && i < entries.size(); ++i)
        entry = entries.at(i);
    if (!entry)
        return;
    entry->setFocus(Qt::OtherFocusReason);
    // The list may be laid out only once the dialog has been shown: it is brought into view now and
    // again when the events have run, unless the focus has moved on.
    const auto bringIntoView = [entry] {
        for (QWidget* at = entry->parentWidget(); at; at = at->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(at)) {
                scroll->ensureWidgetVisible(entry);
                return;
            }
    };
    bringIntoView();
    QPointer<QWidget> held(entry);
    QTimer::singleShot(0, entry, [held, bringIntoView] {
        if (held && held->hasFocus())
            bringIntoView();
    });
}

namespace {

// The part of the window that holds `widget`: a dialog drawn over the window, or what lies under it.
const QWidget* scopeOf(const QWidget* widget)
{
    const QWidget* window = widget->window();
    while (widget && widget != window && widget->parentWidget() != window)
        widget = widget->parentWidget();
    return widget;
}

// Tells once `widget` is enabled again.
class EnabledAgain : public QObject {
public:
    void watch(QWidget* widget, std::function<void()> then)
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
        m_widget = widget;
        m_then = std::move(then);
        if (m_widget)
            m_widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget.data() && event->type() == QEvent::EnabledChange && m_widget->isEnabled() &&
            m_then) {
            // What it calls may stop the watch: it is called from a copy.
            const std::function<void()> then = m_then;
            then();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_then;
};

// Gives the focus back to the control that lost it while its form waited on a request (a save
// button disabled, hidden in its place, or on a page of the form switched for a progress ring) once
// it can take it again, unless the user has moved the focus since, by the keys or the mouse,
// within the same part of the window. The focus that went to a box opened meanwhile (the error of
// that request) comes back to it once the box has closed.
class FocusReturn : public QObject {
public:
    FocusReturn() : QObject(qApp) { connect(qApp, &QApplication::focusChanged, this, &FocusReturn::changed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_left) {
            forget();
            return QObject::eventFilter(watched, event);
        }
        if (watched == m_left && (event->type() == QEvent::EnabledChange || event->type() == QEvent::Show ||
                                  event->type() == QEvent::Hide)) {
            m_outOfUse = m_outOfUse || !canTake(m_left);
            tryReturn();
        } else if (event->type() == QEvent::KeyPress) {
            m_lastKey = static_cast<QKeyEvent*>(event)->key();
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType() && watched != m_left.data()) {
            // The focus passed on from a control put out of use goes as by Tab: only the Tab key
            // itself moves it for the user.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool byTab = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                               (m_lastKey == Qt::Key_Tab || m_lastKey == Qt::Key_Backtab);
            const bool byUser = byTab || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
            if (byUser && scopeOf(static_cast<QWidget*>(watched)) == scopeOf(m_left))
                forget();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool canTake(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

    // The dialog or the page that holds `widget` is still shown: the control went out of use for
    // a while (its form waits on a request), not with its form.
    static bool formStillShown(const QWidget* widget) { return layers::isLayerShown(widget); }

    void changed(QWidget* old, QWidget* now)
    {
        if (m_returning)
            return;
        if (old && old == m_held) {
            letGo();
            // The user moves on from a control held while out of use (Tab, a click): the focus stays
            // where they put it. Put out of sight or under a box, it comes back as below.
            if (now && scopeOf(now) == scopeOf(old) && old->isVisible())
                return;
        } else if (old && !old->isEnabled() && old->isVisible() && formStillShown(old) &&
                   (!now || scopeOf(now) == scopeOf(old))) {
            // Disabled while it had the focus and its form still shows (a save while its request
            // runs): Qt passes the focus on as Tab would, or drops it, and a second Return would
            // press what follows (the form's close button). The control keeps it: its keys reach
            // its form alone, and Tab moves on from it.
            holdOn(old);
            if (QApplication::focusWidget() == old)
                return;
        }
        // Taken away from a control by the program, to nothing or to what takes no Tab (the
        // page that shows a ring): the control is out of use for a while.
        const bool takenAway =
            old && (!old->isEnabled() || !old->isVisible() || !now || !(now->focusPolicy() & Qt::TabFocus));
        // The first control taken out of use keeps its claim while the focus wanders by itself
        // (to a scrolled part, then to the page that shows the ring).
        const bool claimed = m_left && m_outOfUse && formStillShown(m_left) &&
                             scopeOf(m_left) == (now ? scopeOf(now) : scopeOf(old));
        if (takenAway && old != m_left && !claimed && formStillShown(old)) {
            forget();
            m_left = old;
            // Taken away while still in use, it must go out of use too (its form shows a ring in
            // its place a moment later) to take the focus back.
            m_outOfUse = !canTake(old);
            m_lastKey = 0;
            old->installEventFilter(this);
            qApp->installEventFilter(this);
            // A save its form hides while it runs (a ring shows in its place) cannot keep the
            // focus: what Qt passed it on to (the form's close button, its first field) would take
            // a second Return. It waits on what holds the save, which acts on no key, until the
            // save shows again.
            if (!old->isVisible() && isSaveButton(old) && now && scopeOf(now) == scopeOf(old)) {
                QWidget* holder = old->parentWidget();
                while (holder && !holder->isVisible())
                    holder = holder->parentWidget();
                if (holder && holder != now && scopeOf(holder) == scopeOf(old)) {
                    m_returning = true;
                    holder->setFocus(Qt::OtherFocusReason);
                    m_returning = false;
                }
            }
            return;
        }
        // Back in the form, or nowhere (a box that told of the failure has closed).
        if (m_left && (!now || scopeOf(now) == scopeOf(m_left)))
            tryReturn();
    }

    // Gives the focus back to `control`, disabled: Qt gives none to a disabled control, but it lets
    // one pass to it from a widget it stands behind as that widget's focus proxy.
    void holdOn(QWidget* control)
    {
        QWidget* window = control->window();
        if (!window->isEnabled())
            return;
        QWidget standIn(window);
        standIn.setFocusPolicy(Qt::NoFocus);
        standIn.setFocusProxy(control);
        m_returning = true;
        standIn.setFocus(kFocusGivenBack);
        m_returning = false;
        // A widget that goes takes the focus of its proxy with it: the stand-in leaves it first.
        standIn.setFocusProxy(nullptr);
        if (QApplication::focusWidget() != control)
            return;
        m_held = control;
        m_enabledAgain.watch(control, [this] { letGo(); });
        // Qt tells assistive technology of the focus it gave away once this has run: the control
        // that kept it is told of again after that.
        QPointer<QWidget> held(control);
        QTimer::singleShot(0, control, [held] {
            if (held && held->hasFocus()) {
                QAccessibleEvent focus(held, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }

    void letGo()
    {
        m_enabledAgain.watch(nullptr, {});
        m_held = nullptr;
    }

    void tryReturn()
    {
        if (!m_left || !m_outOfUse || !canTake(m_left))
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus == m_left) {
            forget();
            return;
        }
        if (focus && scopeOf(focus) != scopeOf(m_left))
            return; // a box over the form has the keys: the focus comes back once it closes
        QPointer<QWidget> left = m_left;
        forget();
        m_returning = true;
        left->setFocus(kFocusGivenBack);
        m_returning = false;
    }

    void forget()
    {
        if (m_left)
            m_left->removeEventFilter(this);
        qApp->removeEventFilter(this);
        m_left = nullptr;
    }

    QPointer<QWidget> m_left;
    bool m_outOfUse = false;
    int m_lastKey = 0;
    bool m_returning = false;
    // The control that keeps the focus while disabled, until it is enabled again or left.
    QPointer<QWidget> m_held;
    EnabledAgain m_enabledAgain;
};

} // namespace

namespace {

QString buttonText(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->text() : QString();
}

// What a control is known by, so that one drawn anew in its place (the rows of its list made again)
// can take the focus on from it once it has gone: its kind, names and description, where it stood,
// and whether its focus came from the keys.
struct LookOfControl {
    QPointer<QWidget> control;
    QPointer<const QWidget> scope;
    QByteArray kind;
    QString name;
    QString accessibleName;
    QString description;
    QString text;  // a button's words: which youth a box of a list ticks
    QPoint centre; // in its window
    bool byKeys = false;

    static LookOfControl of(QWidget* widget)
    {
        return {widget,
                scopeOf(widget),
                widget->metaObject()->className(),
                widget->objectName(),
                widget->accessibleName(),
                widget->accessibleDescription(),
                buttonText(widget),
                widget->mapTo(widget->window(), widget->rect().center()),
                theme::tookKeyboardFocus(widget)};
    }

    // The control drawn in the place of the one gone, shown and able to take the focus: of its
    // kind, names and description, in the same part of the window, the nearest to where it stood.
    QWidget* lookAlike() const
    {
        if (!scope || name.isEmpty())
            return nullptr;
        QWidget* nearest = nullptr;
        int nearestDistance = 0;
        for (QWidget* widget : scope->window()->findChildren<QWidget*>(name)) {
            if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
                scopeOf(widget) != scope || !layers::isLayerShown(widget) ||
                kind != widget->metaObject()->className() || widget->accessibleName() != accessibleName ||
                widget->accessibleDescription() != description || buttonText(widget) != text)
                continue;
            const int distance =
                (widget->mapTo(widget->window(), widget->rect().center()) - centre).manhattanLength();
            if (!nearest || distance < nearestDistance) {
                nearest = widget;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // Gives the focus to the control drawn in the place of the one gone, as that one had it.
    bool passOn() const
    {
        QWidget* alike = lookAlike();
        if (!alike)
            return false;
        theme::setKeyboardFocusTaken(alike, byKeys);
        alike->setFocus(kFocusGivenBack);
        return alike->hasFocus();
    }
};

// A control that has the focus and goes (its list drawn anew, the page's rows read again) leaves it
// to nothing: the control drawn in its place takes it on, once the events of the change have run;
// without one, the first field of what shows (the dialog on top, else the page), so that the keys
// of the form (Escape, Tab) still reach it.
class FocusToLookAlike : public QObject {
public:
    FocusToLookAlike() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusToLookAlike::changed);
    }

private:
    void changed(QWidget* old, QWidget* now)
    {
        if (now) {
            m_look = LookOfControl::of(now);
            return;
        }
        if (!old || old != m_look.control.data())
            return;
        // Gone, or only put out of use: which, is known once the events already posted have run.
        m_look.byKeys = theme::tookKeyboardFocus(old);
        QTimer::singleShot(0, this, [look = m_look] {
            if (look.control || QApplication::focusWidget() || !look.scope || look.passOn())
                return;
            QWidget* under = layers::shownForm(look.scope);
            if (under && under->isVisible())
                focusFirstField(under, true);
        });
    }

    LookOfControl m_look;
};

// Waits for a control to show again, for giveFocusBackOnceShown; gone once the focus has moved on
// from where it was put meanwhile, or once it has given the focus back. A control drawn anew while
// the focus waited (the rows of its list made again) leaves it to the one drawn in its place.
class ShownAgain : public QObject {
public:
    ShownAgain(QWidget* control, QWidget* standIn)
        : QObject(standIn), m_control(control), m_standIn(standIn), m_look(LookOfControl::of(control))
    {
        control->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            if (old == m_standIn)
                deleteLater();
        });
        connect(control, &QObject::destroyed, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (m_standIn && QApplication::focusWidget() == m_standIn)
                    m_look.passOn();
                deleteLater();
            });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::Show) {
            QWidget* focus = QApplication::focusWidget();
            if (m_standIn && focus == m_standIn && m_control->isEnabled())
                m_control->setFocus(kFocusGivenBack);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_standIn;
    LookOfControl m_look;
};

} // namespace

void giveFocusBackOnceShown(QWidget* control, QWidget* standIn)
{
    if (control && standIn && control != standIn)
        new ShownAgain(control, standIn);
}

void keepFocusThroughBusy()
{
    static QPointer<FocusReturn> keeper;
    static QPointer<FocusToLookAlike> passer;
    if (!keeper && qApp)
        keeper = new FocusReturn;
    if (!passer && qApp)
        passer = new FocusToLookAlike;
}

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

namespace {

const char* const kOwnFocusPolicy = "_taviroOwnFocusPolicy";

// Keeps each scroll area off Tab's way while a control inside it takes Tab. Whether one does changes
// as the area's controls are shown, hidden, enabled or disabled: each area is looked at again once
// the events of such a change have run, however many came.
class ScrolledPartsOffTab : public QObject {
public:
    ScrolledPartsOffTab() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange) &&
            watched->isWidgetType())
            for (QWidget* at = static_cast<QWidget*>(watched); at && !at->isWindow(); at = at->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(at))
                    later(scroll);
        return QObject::eventFilter(watched, event);
    }

private:
    void later(QScrollArea* scroll)
    {
        if (std::any_of(m_pending.cbegin(), m_pending.cend(),
                        [scroll](const QPointer<QScrollArea>& pending) { return pending == scroll; }))
            return;
        m_pending.append(scroll);
        if (m_pending.size() == 1)
            QTimer::singleShot(0, this, &ScrolledPartsOffTab::review);
    }

    void review()
    {
        const QList<QPointer<QScrollArea>> pending = std::exchange(m_pending, {});
        for (const QPointer<QScrollArea>& scroll : pending)
            if (scroll)
                decide(scroll);
    }

    static void decide(QScrollArea* scroll)
    {
        QVariant own = scroll->property(kOwnFocusPolicy);
        // One that has a name of its own is a stop on purpose: the shell's menu takes the keys while
        // the page shows no control.
        if (!own.isValid() && !scroll->accessibleName().isEmpty())
            return;
        const QWidget* content = scroll->widget();
        bool holdsStop = false;
        if (content) {
            const QList<QWidget*> inside = content->findChildren<QWidget*>();
            holdsStop = std::any_of(inside.cbegin(), inside.cend(), [content](const QWidget* widget) {
                return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
                       widget->isEnabled() && widget->isVisibleTo(content);
            });
        }
        if (holdsStop && !own.isValid()) {
            scroll->setProperty(kOwnFocusPolicy, int(scroll->focusPolicy()));
            scroll->setFocusPolicy(Qt::NoFocus);
        } else if (!holdsStop && own.isValid()) {
            scroll->setFocusPolicy(Qt::FocusPolicy(own.toInt()));
            scroll->setProperty(kOwnFocusPolicy, QVariant());
        }
    }

    QList<QPointer<QScrollArea>> m_pending;
};

} // namespace

// With the scrolled parts off Tab, the part of each that shows its content, which a screen reader is
// told has the focus along with it, says the scrolled part's name.
void keepScrolledPartsOffTab()
{
    static QPointer<ScrolledPartsOffTab> keeper;
    if (!keeper && qApp) {
        keeper = new ScrolledPartsOffTab;
        readControlsByTheirNames();
    }
}

void keepFocusInView()
{
    static QPointer<FocusInView> keeper;
    if (!keeper && qApp)
        keeper = new FocusInView;
}

bool isConfirmKey(const QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool pressFocusedButton(const QKeyEvent* event, const QWidget* within)
{
    if (!isConfirmKey(event))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !within || !within->isAncestorOf(button) || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

QShortcut* addRefreshKey(QWidget* page, std::function<void()> refresh)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F5), page);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, page, std::move(refresh));
    return key;
}

bool isRefreshKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F5 || event->matches(QKeySequence::Refresh);
}

bool pressRefreshKeyOf(QWidget* page)
{
    if (!page || !page->isVisible())
        return false;
    for (QShortcut* shortcut : page->findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (!shortcut->isEnabled() || !owner || !owner->isVisible())
            continue;
        for (const QKeySequence& keys : shortcut->keys()) {
            if (refreshes(keys)) {
                emit shortcut->activated();
                return true;
            }
        }
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && refreshes(button->shortcut())) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace core::ui
