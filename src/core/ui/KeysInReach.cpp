#include "core/ui/KeysInReach.h"

#include "core/ui/FirstField.h"
#include "core/ui/FocusThroughBusy.h"
#include "core/ui/WindowLayers.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace core::ui {

namespace {

// Watches every key of the program, and where the focus goes, against the window's layers.
class KeysInReach : public QObject {
public:
    KeysInReach() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &KeysInReach::changed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
            type != QEvent::InputMethod)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !underTheTop(widget))
            return false;
        // Taken here: no shortcut of what lies under acts, and the key itself reaches nothing.
        event->accept();
        if (type == QEvent::KeyPress)
            bringIn(widget);
        return true;
    }

private:
    // Whether a key meant for `widget` would reach under the top layer of its window: `widget` lies
    // out of reach, or it is the window itself, nothing having the focus, while a dialog is open.
    static bool underTheTop(const QWidget* widget)
    {
        if (widget->isWindow()) {
            // A key the focused control and its holders left goes on to the window: that is no key
            // meant for under the dialog.
            const QWidget* focus = QApplication::focusWidget();
            return layers::topDialog(widget) != nullptr && (!focus || !widget->isAncestorOf(focus));
        }
        return layers::isOutOfReach(widget);
    }

    // Puts the focus back into what the window shows on top: on the control that had it last there,
    // else on its first field.
    void bringIn(const QWidget* anyWidgetOfWindow)
    {
        QWidget* top = layers::shownForm(anyWidgetOfWindow);
        if (!top || !top->isVisible() || layers::isOutOfReach(top))
            return;
        if (QWidget* last = lastIn(top); last && giveFocusBack(last))
            return;
        focusFirstField(top, true);
    }

    QWidget* lastIn(const QWidget* top) const
    {
        for (const auto& [layer, control] : m_last)
            if (layer == top && control && top->isAncestorOf(control) && !layers::isOutOfReach(control))
                return control;
        return nullptr;
    }

    void changed(QWidget*, QWidget* now)
    {
        if (!now || now->isWindow())
            return;
        if (!layers::isOutOfReach(now)) {
            remember(now);
            return;
        }
        // Given the focus under a dialog (by the program, or as Qt passed it on): it goes back on top
        // once the change has run, unless it has moved on by then.
        QPointer<QWidget> under(now);
        QTimer::singleShot(0, this, [this, under] {
            if (under && QApplication::focusWidget() == under && underTheTop(under))
                bringIn(under);
        });
    }

    // The control `now` in reach takes the focus: it is the last of the layer that holds it.
    void remember(QWidget* now)
    {
        QWidget* layer = layers::shownForm(now);
        if (!layer || !layer->isAncestorOf(now))
            return;
        std::erase_if(m_last, [layer](const auto& last) { return !last.first || last.first == layer; });
        m_last.emplace_back(layer, now);
    }

    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_last;
};

} // namespace

void keepKeysInReach()
{
    static QPointer<KeysInReach> keeper;
    if (!keeper && qApp)
        keeper = new KeysInReach;
}

} // namespace core::ui
