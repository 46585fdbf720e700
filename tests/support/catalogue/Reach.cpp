#include "catalogue/Reach.h"

#include "core/ui/ControlKind.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/WindowLayers.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>
#include <vector>

namespace catalogue {

namespace {

QString describe(const QWidget* widget)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name = button->text().simplified();
    if (name.isEmpty())
        name = widget->accessibleName();
    if (name.isEmpty())
        name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// The child of the window that holds `widget`.
const QWidget* partOf(const QWidget* widget)
{
    const QWidget* window = widget->window();
    while (widget->parentWidget() && widget->parentWidget() != window)
        widget = widget->parentWidget();
    return widget;
}

// The controls a person could reach if nothing stood over them: shown under the dialog on top (what
// the window draws above that dialog aside), or on a page of the route stack under the one shown.
QList<QWidget*> controlsUnder(QWidget* window)
{
    QList<QWidget*> under;
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    const auto isControl = [](const QWidget* widget) {
        return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
               qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
               qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
    };
    // A box of the system's own holds the whole window: the dialogs of the kit, and what stands
    // above them, too.
    if (core::ui::layers::hasSystemBox(window)) {
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible() && isControl(widget))
                under.append(widget);
        return under;
    }
    if (!dialogs.isEmpty()) {
        const QWidget* top = dialogs.last();
        const qsizetype topAt = window->children().indexOf(const_cast<QWidget*>(top));
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !isControl(widget) || top->isAncestorOf(widget))
                continue;
            const QWidget* part = partOf(widget);
            if (!qobject_cast<const core::ui::OverlayDialog*>(part) &&
                window->children().indexOf(part) > topAt)
                continue; // drawn over the barrier
            under.append(widget);
        }
        return under;
    }
    const auto* navigator = window->findChild<core::ui::Navigator*>();
    if (!navigator || navigator->depth() < 2)
        return under;
    for (int i = 0; i < navigator->depth() - 1; ++i) {
        QWidget* page = navigator->widget(i);
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (isControl(widget) && widget->isVisibleTo(page))
                under.append(widget);
    }
    return under;
}

bool opensAMenu(const QAbstractButton* button)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
        return tool->menu() || tool->defaultAction();
    if (const auto* push = qobject_cast<const QPushButton*>(button))
        return push->menu();
    return false;
}

QString listed(const QStringList& names)
{
    QStringList shown = names.mid(0, 6);
    if (names.size() > shown.size())
        shown.append(QStringLiteral("… (%1 in all)").arg(names.size()));
    return shown.join(QStringLiteral(", "));
}

} // namespace

QList<ReachFault> reachedUnderTheTop(QWidget* window)
{
    QList<ReachFault> faults;
    const QList<QWidget*> under = controlsUnder(window);
    if (under.isEmpty())
        return faults;
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    QStringList pressed, focused, typed, valued;
    std::vector<std::unique_ptr<QSignalBlocker>> held;
    QList<QPointer<QAbstractButton>> down;
    QList<std::pair<QPointer<QAbstractButton>, bool>> checks;
    for (QWidget* widget : under) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface)
            continue;
        held.push_back(std::make_unique<QSignalBlocker>(widget));
        // Focused: the focus must stay where it was.
        if (QAccessibleActionInterface* actions = iface->actionInterface();
            actions && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            actions->doAction(QAccessibleActionInterface::setFocusAction());
            if (QApplication::focusWidget() == widget) {
                focused.append(describe(widget));
                if (focusBefore)
                    focusBefore->setFocus(Qt::OtherFocusReason);
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button that pops up a menu would wait for the menu to close: it is left.
            if (opensAMenu(button) || !button->isEnabled())
                continue;
            if (button->group())
                held.push_back(std::make_unique<QSignalBlocker>(button->group()));
            checks.append({button, button->isChecked()});
            if (QAccessibleActionInterface* actions = iface->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
            if (button->isDown()) {
                pressed.append(describe(button));
                down.append(button);
            }
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (QAccessibleActionInterface* actions = iface->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
            if (combo->view() && combo->view()->isVisible()) {
                pressed.append(describe(combo));
                combo->hidePopup();
            }
            continue;
        }
        if (QAccessibleValueInterface* value = iface->valueInterface()) {
            const QVariant before = value->currentValue();
            const QVariant other =
                before == value->minimumValue() ? value->maximumValue() : value->minimumValue();
            value->setCurrentValue(other);
            if (value->currentValue() != before) {
                valued.append(describe(widget));
                value->setCurrentValue(before);
            }
        }
        if (QAccessibleEditableTextInterface* edit = iface->editableTextInterface()) {
            const QString before = iface->text(QAccessible::Value);
            edit->insertText(0, QStringLiteral("x"));
            if (iface->text(QAccessible::Value) != before) {
                typed.append(describe(widget));
                if (auto* line = qobject_cast<QLineEdit*>(widget))
                    line->setText(before);
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
                    plain->setPlainText(before);
                else if (auto* rich = qobject_cast<QTextEdit*>(widget))
                    rich->setPlainText(before);
            }
        }
    }
    // A button pressed lets go a moment later, its signals still held back.
    const bool letGo = QTest::qWaitFor([&down] {
        return std::none_of(down.cbegin(), down.cend(), [](const QPointer<QAbstractButton>& button) {
            return button && button->isDown();
        });
    });
    if (!letGo)
        faults.append({QStringLiteral("reach under"), QStringLiteral("pressed"),
                       QStringLiteral("buttons stay down after a screen reader's press")});
    for (const auto& [button, checked] : checks)
        if (button && button->isChecked() != checked)
            button->setChecked(checked);
    held.clear();
    if (focusBefore && QApplication::focusWidget() != focusBefore)
        focusBefore->setFocus(Qt::OtherFocusReason);
    const auto add = [&faults](const QStringList& names, const QString& how) {
        if (!names.isEmpty())
            faults.append({QStringLiteral("reach under"), how, listed(names)});
    };
    add(pressed, QStringLiteral("pressed by a screen reader under the form:"));
    add(focused, QStringLiteral("focused by a screen reader under the form:"));
    add(typed, QStringLiteral("typed into by a screen reader under the form:"));
    add(valued, QStringLiteral("set by a screen reader under the form:"));
    return faults;
}

namespace {

// The choice a drop-down is read by in place of its label (the toolkit's own, on this platform, says
// its choice as its name); empty when it is read by a name of its own.
QString readByItsValue(const QWidget* widget)
{
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    if (!combo || combo->isEditable())
        return QString();
    const QString value = combo->currentText().trimmed();
    return !value.isEmpty() && spokenName(const_cast<QWidget*>(widget)) == value ? value : QString();
}

// The part of a scrolled part (its viewport) that a screen reader is told has the focus along with it:
// the viewport passes the focus on to its scrolled part. A list's rows are read from the list itself.
const QWidget* focusedPartOf(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    if (!area || qobject_cast<const QAbstractItemView*>(area) || !area->viewport() ||
        area->viewport()->focusProxy() != area)
        return nullptr;
    return area->viewport();
}

// The widget whose name a fault gives: the nearest holder with an object name of its own.
QString holderName(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            return up->objectName();
    return QString();
}

// More presses of Tab than a page or a form has stops: a walk past it is going round.
constexpr int kMostReaderTabs = 300;

} // namespace

QList<ReachFault> screenReaderFaultsIn(const QWidget* root)
{
    QList<ReachFault> faults;
    const auto unnamed = [&faults](const QWidget* widget, const QString& how) {
        QString where;
        for (const QWidget* up = widget->parentWidget(); up && where.isEmpty(); up = up->parentWidget())
            if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
                where = up->objectName();
        faults.append({QStringLiteral("unnamed focus"), describe(widget),
                       QStringLiteral("(%1 in %2) %3")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), where, how)});
    };
    // Every stop of Tab in it: what the focus lands on (the end of its chain of focus proxies), shown,
    // enabled and not under the form on top; and, in a text field that scrolls, the part a reader
    // reads the text from.
    QSet<const QWidget*> stops;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QWidget* stop = widget;
        while (stop->focusProxy())
            stop = stop->focusProxy();
        if (stops.contains(stop) || !(stop->focusPolicy() & Qt::TabFocus) || !stop->isVisible() ||
            !stop->isEnabled() || !(stop == root || root->isAncestorOf(stop)) ||
            core::ui::layers::isOutOfReach(stop))
            continue;
        stops.insert(stop);
        if (spokenName(const_cast<QWidget*>(stop)).isEmpty())
            unnamed(stop, QStringLiteral("takes the focus by Tab with no name a screen reader says"));
        else if (const QString value = readByItsValue(stop); !value.isEmpty())
            unnamed(stop, QStringLiteral("is read by its choice \"%1\", not by its label").arg(value));
        if (const QWidget* part = focusedPartOf(stop);
            part && spokenName(const_cast<QWidget*>(part)).isEmpty())
            unnamed(part, core::ui::isTextField(stop)
                              ? QStringLiteral("holds the text of a field with no name a screen reader says")
                              : QStringLiteral("holds the focus of its scrolled part with no name a screen "
                                               "reader says"));
    }
    // Where the page or the form put the focus as it opened, or where the walk left it.
    if (QWidget* focus = QApplication::focusWidget(); focus && !stops.contains(focus) &&
                                                      (focus == root || root->isAncestorOf(focus)) &&
                                                      spokenName(focus).isEmpty())
        unnamed(focus, QStringLiteral("has the focus with no name a screen reader says"));
    if (QWidget* focus = QApplication::focusWidget();
        focus && !stops.contains(focus) && (focus == root || root->isAncestorOf(focus)))
        if (const QWidget* part = focusedPartOf(focus);
            part && spokenName(const_cast<QWidget*>(part)).isEmpty())
            unnamed(part,
                    QStringLiteral("holds the focus of its scrolled part with no name a screen reader says"));
    // Row actions: buttons that do the same thing in several rows, told apart by their name or
    // description.
    QHash<QString, int> alike;
    QHash<QString, int> sameName;
    QStringList order;
    // A name said with no letter nor digit is the sign drawn on the button ("×", "+"), not what it does.
    static const QRegularExpression wordless(QStringLiteral("^[^\\p{L}\\p{N}]+$"));
    // A description that is a day and nothing else: two rows of one day read alike.
    static const QRegularExpression dayAlone(QStringLiteral(
        "^(\\d{1,2}/\\d{1,2}/\\d{4}|\\d{4}-\\d{2}-\\d{2}|(\\p{L}+ )?\\d{1,2} \\p{L}+\\.? \\d{4}|"
        "N/A|Date inconnue|Date non spécifiée)$"));
    QList<std::pair<QString, QString>> toldByDay;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // The icons of a field (its clear cross, its eye) are the field's own.
        if (!button->isVisible() || !(button->focusPolicy() & Qt::TabFocus) || isPartOfControl(button))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        if (!iface)
            continue;
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QString description = iface->text(QAccessible::Description).trimmed();
        const QString said = name + QStringLiteral(" | ") + description;
        if (name.isEmpty())
            continue;
        if (wordless.match(name).hasMatch())
            faults.append(
                {QStringLiteral("sign for a name"), name,
                 QStringLiteral("(%1 in %2) is named \"%3\" by a screen reader: the sign drawn on it, "
                                "not what it does")
                     .arg(QString::fromLatin1(button->metaObject()->className()), holderName(button), name)});
        if (dayAlone.match(description).hasMatch())
            toldByDay.append({name, said});
        ++sameName[name];
        if (!alike.contains(said))
            order.append(said);
        ++alike[said];
    }
    for (const QString& said : std::as_const(order))
        if (alike.value(said) > 1)
            faults.append({QStringLiteral("alike"), said.section(QStringLiteral(" | "), 0, 0),
                           QStringLiteral("%1 buttons a screen reader names \"%2\" alike")
                               .arg(alike.value(said))
                               .arg(said)});
    // A row action told apart from the other rows' by a day alone reads as another row's of that day
    // (two services, meetings or offerings of one day), whether or not the rows shown share one.
    QSet<QString> toldOnce;
    for (const auto& [name, said] : std::as_const(toldByDay))
        if (sameName.value(name) > 1 && alike.value(said) == 1 && !toldOnce.contains(name)) {
            toldOnce.insert(name);
            faults.append(
                {QStringLiteral("day alone"), name,
                 QStringLiteral("buttons \"%1\" of several rows are told apart by a day alone (\"%2\"): "
                                "two rows of one day read alike")
                     .arg(name, said)});
        }
    return faults;
}

QList<ReachFault> unnamedAlongTab(QWidget* root)
{
    QList<ReachFault> faults;
    const QPointer<QWidget> start = QApplication::focusWidget();
    // The walk leaves every view scrolled as it found it.
    QList<std::pair<QPointer<QScrollBar>, int>> bars;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            bars.append({bar, bar->value()});
    const auto inRoot = [root](const QWidget* widget) {
        return widget && (widget == root || root->isAncestorOf(widget));
    };
    QWidget* focus = start;
    if (!inRoot(focus)) {
        // From the first control of `root` Tab reaches, as a person would start.
        focus = nullptr;
        for (QWidget* widget = root->nextInFocusChain(); widget && widget != root;
             widget = widget->nextInFocusChain())
            if (inRoot(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                widget->isEnabled() && !core::ui::layers::isOutOfReach(widget)) {
                focus = widget;
                break;
            }
        if (!focus)
            return faults;
        focus->setFocus(Qt::TabFocusReason);
        focus = QApplication::focusWidget();
    }
    QList<QWidget*> met;
    for (int tabs = 0; tabs < kMostReaderTabs && inRoot(focus) && !met.contains(focus); ++tabs) {
        met.append(focus);
        if (const QWidget* part = focusedPartOf(focus);
            part && spokenName(const_cast<QWidget*>(part)).isEmpty())
            faults.append({QStringLiteral("unnamed focus"), describe(part),
                           QStringLiteral("(%1 in %2) holds the focus of %3 met going by Tab, with no name a "
                                          "screen reader says")
                               .arg(QString::fromLatin1(part->metaObject()->className()), holderName(part),
                                    describe(focus))});
        if (spokenName(focus).isEmpty())
            faults.append(
                {QStringLiteral("unnamed focus"), describe(focus),
                 QStringLiteral("(%1 in %2) is met going by Tab with no name a screen reader says")
                     .arg(QString::fromLatin1(focus->metaObject()->className()), holderName(focus))});
        else if (const QString value = readByItsValue(focus); !value.isEmpty())
            faults.append(
                {QStringLiteral("unnamed focus"), describe(focus),
                 QStringLiteral("(%1 in %2) is met going by Tab and read by its choice \"%3\", "
                                "not by its label")
                     .arg(QString::fromLatin1(focus->metaObject()->className()), holderName(focus), value)});
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    if (start)
        start->setFocus(Qt::OtherFocusReason);
    for (const auto& [bar, value] : std::as_const(bars))
        if (bar)
            bar->setValue(value);
    return faults;
}

QString spokenName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

} // namespace catalogue
