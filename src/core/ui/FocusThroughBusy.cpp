#include "core/ui/FocusThroughBusy.h"

#include "core/ui/FirstField.h"
#include "core/ui/FocusRing.h"
#include "core/ui/TabOrder.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace core::ui {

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

    // Gives the focus back to `control`, held while it is out of use as if it had kept it.
    void giveBack(QWidget* control)
    {
        if (control->isEnabled()) {
            control->setFocus(kFocusGivenBack);
            return;
        }
        holdOn(control);
    }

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
                    // A screen reader names what has the focus meanwhile as the save it waits for.
                    if (holder->accessibleName().isEmpty()) {
                        const auto* save = qobject_cast<const QAbstractButton*>(old);
                        holder->setAccessibleName(!old->accessibleName().isEmpty() ? old->accessibleName()
                                                  : save                           ? save->text()
                                                                                   : QString());
                        m_namedHolder = holder;
                    }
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
        // What held the focus for the save is no stop any more: it gives back the name it was lent.
        if (m_namedHolder)
            m_namedHolder->setAccessibleName(QString());
        m_namedHolder = nullptr;
        if (m_left)
            m_left->removeEventFilter(this);
        qApp->removeEventFilter(this);
        m_left = nullptr;
    }

    QPointer<QWidget> m_left;
    // What holds the focus while the save runs hidden, named after the save meanwhile.
    QPointer<QWidget> m_namedHolder;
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
            if (m_standIn && focus == m_standIn && m_control->isEnabled()) {
                m_control->setFocus(kFocusGivenBack);
                theme::showFocusRing(m_control);
            }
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

namespace {

QPointer<FocusReturn>& focusReturn()
{
    static QPointer<FocusReturn> keeper;
    return keeper;
}

} // namespace

void keepFocusThroughBusy()
{
    static QPointer<FocusToLookAlike> passer;
    if (!focusReturn() && qApp)
        focusReturn() = new FocusReturn;
    if (!passer && qApp)
        passer = new FocusToLookAlike;
}

bool giveFocusBack(QWidget* control)
{
    if (!control || !control->isVisible() || !layers::isLayerShown(control))
        return false;
    keepFocusThroughBusy();
    if (focusReturn())
        focusReturn()->giveBack(control);
    return control->hasFocus();
}

} // namespace core::ui
