#include "core/ui/AccessibleNames.h"

#include "core/ui/ControlKind.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>

namespace core::ui {

namespace {

// What a screen reader reads of a drop-down that has a name (its accessible name, or the text of the
// label it is the buddy of): that name, the choice made as its value, the list of choices as its one
// child, and the action that opens it. The toolkit's own drop-down on this platform says the choice
// made as its name, and the label is lost.
class LabelledComboAccessible : public QAccessibleWidget {
public:
    explicit LabelledComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        const QString own = QAccessibleWidget::text(t);
        // One without a name is read by its choice, as the toolkit reads it (the check of whole
        // pages names such a drop-down).
        return t == QAccessible::Name && own.trimmed().isEmpty() ? combo()->currentText() : own;
    }
    int childCount() const override { return combo()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && combo()->view() ? QAccessible::queryAccessibleInterface(combo()->view())
                                             : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && combo()->view() && child->object() == combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view() && combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Tried before the toolkit's own: the last factory installed is asked first. A drop-down one types
// into is left to the toolkit.
QAccessibleInterface* labelledComboFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto* combo = static_cast<QComboBox*>(object);
    return combo->isEditable() ? nullptr : new LabelledComboAccessible(combo);
}

// What a screen reader reads of the part of a scrolled part that shows its content (its viewport):
// the viewport passes the focus on to its scrolled part, and a screen reader is told it has the
// focus along with it, so it says the scrolled part's name (a menu, a page of figures, a list).
class ViewportAccessible : public QAccessibleWidget {
public:
    explicit ViewportAccessible(QWidget* viewport) : QAccessibleWidget(viewport) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.trimmed().isEmpty())
            return own;
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(widget()->parentWidget());
        return area ? area->text(QAccessible::Name) : own;
    }
};

// Tried before the toolkit's own. The viewports of lists of items and of text fields are left to the
// toolkit and to the kit's fields.
QAccessibleInterface* viewportFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    if (!area || area->viewport() != widget || qobject_cast<const QAbstractItemView*>(area) ||
        isTextField(area))
        return nullptr;
    return new ViewportAccessible(widget);
}

// What a screen reader reads of a check box that draws its own face, with no text of its own (a
// youth's row, a material box): where it stands as a whole. The toolkit places a check box where a
// plain one draws its box and its text, at its left edge, which says nothing of where this one is.
class DrawnCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit DrawnCheckBoxAccessible(QCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->checkState() == Qt::Checked;
        state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if ((action == toggleAction() || action == pressAction()) && box()->isEnabled()) {
            box()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }
};

// Tried before the toolkit's own: a check box with a text of its own is left to the toolkit.
QAccessibleInterface* drawnCheckBoxFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("QCheckBox") || !object || !object->isWidgetType())
        return nullptr;
    auto* box = static_cast<QCheckBox*>(object);
    return box->text().isEmpty() ? new DrawnCheckBoxAccessible(box) : nullptr;
}

} // namespace

void readControlsByTheirNames()
{
    // Asked before the toolkit's own factories, which the application installs as it starts: the
    // last factory installed is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(labelledComboFactory);
        QAccessible::installFactory(viewportFactory);
        QAccessible::installFactory(drawnCheckBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace core::ui
