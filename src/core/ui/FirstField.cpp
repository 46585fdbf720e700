#include "core/ui/FirstField.h"

#include "core/ui/TabOrder.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace core::ui {

namespace {

QWidget* firstField(const QWidget* area)
{
    for (QWidget* widget : tabOrder(area))
        if (isEntryField(widget))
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

} // namespace core::ui
