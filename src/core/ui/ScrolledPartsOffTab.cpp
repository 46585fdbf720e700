#include "core/ui/ScrolledPartsOffTab.h"

#include "core/ui/AccessibleNames.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace core::ui {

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

} // namespace core::ui
