#include "core/ui/TabOrder.h"

#include "core/ui/ControlKind.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>

#include <algorithm>

namespace core::ui {

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled() && !widget->focusProxy();
}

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

} // namespace

bool isEntryField(const QWidget* widget)
{
    if (isTextField(widget))
        return true;
    // A field filled by its picker is read-only and a field all the same: Return opens its picker.
    if (isFilledByPicker(widget))
        return true;
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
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

namespace {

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
        if (isEntryField(drawn.at(i)))
            lastField = i;
    for (qsizetype i = 0; i < lastField; ++i) {
        if (isSaveButton(drawn.at(i))) {
            drawn.move(i, lastField);
            break;
        }
    }
    return drawn;
}

} // namespace core::ui
