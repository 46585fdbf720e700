/*
 * Shows short messages one at a time in a strip over a window or over one area. show() appends to
 * a queue, and showNext() takes the first entry, fills the child widgets from it, places the strip
 * and starts the timer. The timer running out and a click on the button both end in hideCurrent(),
 * which calls showNext() again until the queue is empty. m_showing ties these steps together, and
 * an event filter on the whole application keeps the strip placed while a message is up.
 */
#include "core/ui/SnackbarHost.h"

#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace core::ui {

namespace {

// A count and not a flag, so that scopes may nest: time runs again for new snackbars once the last
// scope has ended. It is read only when a snackbar comes on screen, so a scope opened later does
// not stop a timer already running.
int heldTimeScopes = 0;

} // namespace

SnackbarHost::ScopedHeldTime::ScopedHeldTime()
{
    ++heldTimeScopes;
}

SnackbarHost::ScopedHeldTime::~ScopedHeldTime()
{
    // A snackbar that came up under the scope stays untimed after it: nothing here starts its
    // timer.
    --heldTimeScopes;
}

SnackbarHost::SnackbarHost(QWidget* window) : WindowOverlay(window)
{
    build();
}

SnackbarHost::SnackbarHost(OverArea, QWidget* area) : WindowOverlay(OverArea{}, area), m_overArea(true)
{
    build();
}

SnackbarHost* SnackbarHost::inside(QWidget* area)
{
    return new SnackbarHost(OverArea{}, area);
}

void SnackbarHost::build()
{
    // Once for the program: the snackbars of a window find their place again whenever what it
    // shows changes, and stay readable above a dialog that opens.
    [[maybe_unused]] static const bool listening = [] {
        // The callback captures no host and looks one up through of() at each call, so it can
        // outlive every host.
        layers::listen(nullptr, [](const QWidget* anyWidgetOfWindow, layers::Change change) {
            if (change == layers::Change::DialogOpened) {
                if (SnackbarHost* host = of(anyWidgetOfWindow))
                    host->raise();
            }
            placeAgain(anyWidgetOfWindow);
        });
        return true;
    }();
    setObjectName(QStringLiteral("snackbarHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    setPlacement([this](const QRect& area, const QWidget*) { return placementFor(area); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("snackbarIcon"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("snackbarText"));
    // Markup in a message is shown as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("snackbarAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFlat(true);
    // A click on the button leaves the keyboard focus where it was.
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
    // Direct children only, so a host made for an area deeper in the window is not taken for the
    // window's own.
    return anyWidgetOfWindow->window()->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly);
}

void SnackbarHost::show(const Snackbar& snackbar)
{
    // Drops the waiting messages too. The strip is not hidden and the room made is not given back,
    // so the new message takes over in place.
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
    // Cleared before hiding, as hideEvent() emits placeChanged() and its receivers may ask
    // isShowing().
    m_showing = false;
    QWidget::hide();
    // The next one keeps the room made, if it needs it: given back and taken again, the page would
    // be seen at its full height, its foot free, as it has not yet laid itself out again.
    if (m_queue.isEmpty()) {
        giveRoomBack();
        qApp->removeEventFilter(this);
    }
    showNext();
}

void SnackbarHost::expireCurrent()
{
    hideCurrent();
}

int SnackbarHost::remainingMs() const
{
    if (!m_showing)
        return 0;
    // remainingTime() is -1 for a timer that is not running, which qMax turns into 0.
    return m_timeHeld ? m_current.durationMs : qMax(0, m_timer->remainingTime());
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
    // Must be set before place(), which gives the room back and returns while nothing shows.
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
            theme::sheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                        " padding: 4px 8px; border-radius: 4px; }"
                                        "QPushButton:hover { background: rgba($white, 30); }"))
                .arg(actionColor.name(QColor::HexArgb)));
        m_action->show();
    }
    layout()->setSpacing(m_current.iconGap);
    // What is in view may change under it (a failure view, rows read again, a field's error line).
    qApp->installEventFilter(this);
    // Comes after the text, icon, button and spacing are set, since the height is worked out from
    // them, and before show(), so that the strip does not appear at its former place.
    place();
    QWidget::show();
    raise();
    // Emitted here as well because a message of the same size at the same place causes no move or
    // resize event.
    emit placeChanged();
    // With a duration of 4000 under a held scope, the timer stays stopped and remainingMs() keeps
    // answering 4000.
    m_timeHeld = heldTimeScopes > 0;
    if (!m_timeHeld)
        m_timer->start(m_current.durationMs);
}

bool SnackbarHost::eventFilter(QObject* watched, QEvent* event)
{
    const bool eaten = WindowOverlay::eventFilter(watched, event);
    // The window grew or shrank: the room made follows the snackbar's new place.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_roomGiver)
        makeRoom();
    // A widget of what it lies over moved, changed size, came or went: the place is found again
    // once that is done.
    const QEvent::Type type = event->type();
    // The filter sees the events of the whole application, so they are narrowed to widgets under
    // the same parent. The strip and its children are left out, as placing it would otherwise call
    // for placing it again. m_placePending folds a burst into one pass: thirty widgets moved by
    // one layout lead to a single place().
    if (m_showing && !m_placePending &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget != this && !isAncestorOf(widget) && parentWidget()->isAncestorOf(widget)) {
            m_placePending = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before place(), so that changes place() itself causes in the page can
                // ask for another pass.
                m_placePending = false;
                if (m_showing)
                    place();
            });
        }
    }
    return eaten;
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
    // A radius of 0 makes the path a plain rectangle.
    const qreal radius = m_current.floating ? m_current.radius : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, m_current.background);
}

} // namespace core::ui
