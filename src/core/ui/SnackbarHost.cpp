#include "core/ui/SnackbarHost.h"

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

namespace core::ui {

SnackbarHost::SnackbarHost(QWidget* window) : WindowOverlay(window)
{
    build();
}

SnackbarHost::SnackbarHost(OverArea, QWidget* area) : WindowOverlay(OverArea{}, area), m_overArea(true)
{
    build();
}

namespace {
const char* const kSnackbarArea = "snackbarArea";
// Set on the buttons that keepClearOfSnackbars() moves: they step aside themselves.
const char* const kStepsAside = "snackbarStepsAside";

// What a person clicks or types into.
bool isControl(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

// A control that scrolls with a list or a form moves out from under a snackbar with the wheel;
// one that stays put (a pager, a save button, the menu) must not be covered.
bool scrollsAway(const QWidget* widget, const QWidget* top)
{
    for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w)
            return true;
    }
    return false;
}
} // namespace

void SnackbarHost::showOver(QWidget* area)
{
    area->setProperty(kSnackbarArea, true);
}

QRect SnackbarHost::spanIn(const QRect& windowRect) const
{
    if (m_overArea)
        return windowRect;
    QWidget* window = parentWidget();
    const QList<QWidget*> marked = window->findChildren<QWidget*>();
    for (const QWidget* area : marked) {
        if (area->property(kSnackbarArea).toBool() && area->isVisibleTo(window)) {
            const QRect rect(area->mapTo(window, QPoint(0, 0)), area->size());
            return rect.intersected(windowRect);
        }
    }
    return windowRect;
}

SnackbarHost* SnackbarHost::inside(QWidget* area)
{
    return new SnackbarHost(OverArea{}, area);
}

void SnackbarHost::build()
{
    setObjectName(QStringLiteral("snackbarHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    setPlacement([this](const QRect& area, const QWidget*) { return placementFor(area); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("snackbarIcon"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("snackbarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("snackbarAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFlat(true);
    m_action->setFocusPolicy(Qt::NoFocus);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, &SnackbarHost::hideCurrent);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackbarHost::expireCurrent);
    QWidget::hide();
}

SnackbarHost* SnackbarHost::of(const QWidget* anyWidgetOfWindow)
{
    if (!anyWidgetOfWindow)
        return nullptr;
    return anyWidgetOfWindow->window()->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly);
}

void SnackbarHost::show(const Snackbar& snackbar)
{
    if (snackbar.behaviour == Snackbar::Behaviour::ReplaceCurrent) {
        m_queue.clear();
        m_timer->stop();
        m_showing = false;
    }
    m_queue.append(snackbar);
    if (!m_showing)
        showNext();
}

void SnackbarHost::hideCurrent()
{
    if (!m_showing)
        return;
    m_timer->stop();
    m_showing = false;
    QWidget::hide();
    showNext();
}

void SnackbarHost::expireCurrent()
{
    hideCurrent();
}

int SnackbarHost::remainingMs() const
{
    return m_showing ? qMax(0, m_timer->remainingTime()) : 0;
}

QString SnackbarHost::currentMessage() const
{
    return m_showing ? m_current.message : QString();
}

void SnackbarHost::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_showing = true;
    QFont font = m_current.font;
    if (theme::isUnset(font))
        font = theme::font(theme::kRoboto, 14);
    m_text->setFont(font);
    m_text->setText(m_current.message);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, m_current.foreground);
    m_text->setPalette(pal);
    if (m_current.icon.isEmpty()) {
        m_icon->hide();
    } else {
        m_icon->setPixmap(theme::iconPixmap(m_current.icon, 24, m_current.foreground, devicePixelRatioF()));
        m_icon->show();
    }
    if (m_current.action.isEmpty()) {
        m_action->hide();
    } else {
        const QColor actionColor =
            m_current.actionColor.isValid() ? m_current.actionColor : m_current.foreground;
        m_action->setText(m_current.action);
        m_action->setFont(theme::font(theme::kRoboto, 14, QFont::Medium));
        m_action->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                           " padding: 4px 8px; border-radius: 4px; }"
                           "QPushButton:hover { background: rgba(255,255,255,30); }")
                .arg(actionColor.name(QColor::HexArgb)));
        m_action->show();
    }
    layout()->setSpacing(m_current.iconGap);
    reposition();
    QWidget::show();
    raise();
    emit placeChanged();
    m_timer->start(m_current.durationMs);
}

QRect SnackbarHost::placementFor(const QRect& windowRect) const
{
    const QRect area = spanIn(windowRect);
    const int margin = m_current.floating ? m_current.margin : 0;
    const int width = qMax(0, area.width() - 2 * margin);
    const int height = layout()
                           ? qMax(48, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width)
                                                                          : layout()->sizeHint().height())
                           : 48;
    const QRect bottom(area.left() + margin, area.bottom() + 1 - margin - height, width, height);
    if (!m_showing)
        return bottom;
    // Above the controls that stand at the foot of what is shown (a pager, a form's buttons).
    const QList<QRect> controls = fixedControls();
    QRect placed = bottom;
    for (int step = 0; step < 64; ++step) {
        int top = placed.bottom() + 1;
        for (const QRect& control : controls) {
            if (control.intersects(placed))
                top = qMin(top, control.top());
        }
        if (top > placed.bottom())
            return placed;
        placed.moveBottom(top - 1 - qMax(margin, 8));
        // No room above them: the foot of the area, as before.
        if (placed.top() < area.top())
            return bottom;
    }
    return bottom;
}

QList<QRect> SnackbarHost::fixedControls() const
{
    QList<QRect> rects;
    QWidget* top = parentWidget();
    if (!top)
        return rects;
    // While a dialog is open, only its own controls can be reached.
    QWidget* reachable = top;
    if (!m_overArea) {
        const QList<OverlayDialog*> dialogs = OverlayDialog::openDialogs(top);
        if (!dialogs.isEmpty() && dialogs.last()->content())
            reachable = dialogs.last()->content();
    }
    for (const QWidget* widget : reachable->findChildren<QWidget*>()) {
        if (!isControl(widget) || !widget->isVisible() || isAncestorOf(widget) ||
            widget->property(kStepsAside).toBool() ||
            widget->testAttribute(Qt::WA_TransparentForMouseEvents) || scrollsAway(widget, top))
            continue;
        rects.append(QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()));
    }
    return rects;
}

void SnackbarHost::placeAgain(const QWidget* anyWidgetOfWindow)
{
    SnackbarHost* host = of(anyWidgetOfWindow);
    if (!host || !host->m_showing)
        return;
    host->reposition();
    // The page just shown may still be laying itself out: once more when it has.
    QTimer::singleShot(0, host, [host] {
        if (host->m_showing)
            host->reposition();
    });
}

void SnackbarHost::moveEvent(QMoveEvent* event)
{
    WindowOverlay::moveEvent(event);
    emit placeChanged();
}

void SnackbarHost::resizeEvent(QResizeEvent* event)
{
    WindowOverlay::resizeEvent(event);
    emit placeChanged();
}

void SnackbarHost::hideEvent(QHideEvent* event)
{
    WindowOverlay::hideEvent(event);
    emit placeChanged();
}

void SnackbarHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_current.floating ? m_current.radius : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, m_current.background);
}

namespace {

// Watches floating buttons that stand together: where their page last put each, and the snackbar
// host they step aside for. They move as one, so that a column of them keeps its spacing.
class SnackbarClearance : public QObject {
public:
    explicit SnackbarClearance(const QList<QWidget*>& floating) : QObject(floating.first())
    {
        for (QWidget* widget : floating) {
            m_floating.append({widget, 0, {}});
            widget->setProperty(kStepsAside, true);
            widget->installEventFilter(this);
        }
        step();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        for (Floating& floating : m_floating) {
            if (watched != floating.widget)
                continue;
            if (event->type() == QEvent::Move && !m_moving) {
                // The page has put the button somewhere new: that is where it rests now. A button
                // moved while out of sight hears of it only when it shows: a move to where the rise
                // put it is still the rise.
                if (!floating.lifted || floating.widget->pos() != floating.raisedTo)
                    floating.lifted = 0;
                step();
            } else if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
                step();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Only how far each button stands above its resting place is kept: where it rests is always
    // where the page last put it, even when the page placed it before it was shown (a hidden
    // widget's move is told to it only when it shows).
    struct Floating {
        QPointer<QWidget> widget;
        int lifted;
        QPoint raisedTo; // where the last rise put it
        QPoint resting() const { return widget->pos() + QPoint(0, lifted); }
    };

    // Finds the window's host once the buttons stand in their window.
    void follow()
    {
        SnackbarHost* host =
            m_floating.first().widget ? SnackbarHost::of(m_floating.first().widget) : nullptr;
        if (host == m_host)
            return;
        if (m_host)
            disconnect(m_host, nullptr, this, nullptr);
        m_host = host;
        if (m_host)
            connect(m_host, &SnackbarHost::placeChanged, this, &SnackbarClearance::step);
    }

    // How far the buttons must rise to stand clear of the snackbar shown: 0 while none covers them.
    int lift() const
    {
        constexpr int kGap = 8;
        if (!m_host || !m_host->isVisible())
            return 0;
        const QRect snackbar = m_host->geometry();
        int lift = 0;
        for (const Floating& floating : m_floating) {
            const QWidget* page = floating.widget ? floating.widget->parentWidget() : nullptr;
            if (!page || floating.widget->isHidden())
                continue;
            const QRect button(page->mapTo(m_host->parentWidget(), floating.resting()),
                               floating.widget->size());
            const bool across = button.left() < snackbar.right() && button.right() > snackbar.left();
            if (across && button.top() < snackbar.bottom())
                lift = std::max(lift, button.bottom() + kGap - snackbar.top());
        }
        return lift;
    }

    // Moves only the buttons whose lift changes, and only shown ones, so that a button is never
    // taken from where its page has just put it.
    void step()
    {
        follow();
        const int rise = lift();
        m_moving = true;
        for (Floating& floating : m_floating) {
            if (!floating.widget || floating.widget->isHidden() || floating.lifted == rise)
                continue;
            floating.raisedTo = floating.resting() - QPoint(0, rise);
            floating.widget->move(floating.raisedTo);
            floating.lifted = rise;
        }
        m_moving = false;
    }

    QList<Floating> m_floating;
    QPointer<SnackbarHost> m_host;
    bool m_moving = false;
};

} // namespace

void keepClearOfSnackbars(const QList<QWidget*>& floating)
{
    if (floating.isEmpty() ||
        floating.first()->findChild<SnackbarClearance*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new SnackbarClearance(floating);
}

} // namespace core::ui
