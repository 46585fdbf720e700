#include "core/ui/FocusRules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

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
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

} // namespace

QList<QWidget*> tabOrder(const QWidget* area)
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

namespace {

QWidget* firstField(const QWidget* area)
{
    for (QWidget* widget : tabOrder(area))
        if (isField(widget))
            return widget;
    return nullptr;
}

// A form that shows no field yet (still loading behind another page of its stack) gives its first
// field the focus once a page with one comes up, as long as the focus is still where it was put
// in the meantime: the user who has moved it keeps it where it is.
class FirstFieldWatch : public QObject {
public:
    static inline const QString kName = QStringLiteral("_taviroFirstFieldWatch");

    FirstFieldWatch(QWidget* area, QWidget* placed) : QObject(area), m_area(area), m_placed(placed)
    {
        setObjectName(kName);
        for (QStackedWidget* stack : area->findChildren<QStackedWidget*>())
            connect(stack, &QStackedWidget::currentChanged, this, &FirstFieldWatch::look);
    }

private:
    void look()
    {
        QWidget* focus = QApplication::focusWidget();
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
        new FirstFieldWatch(area, QApplication::focusWidget());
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
