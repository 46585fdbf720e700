#include "core/ui/SnackbarHost.h"

#include "core/Bounds.h"

#include "core/ui/ControlKind.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace core::ui {

namespace {

int heldTimeScopes = 0;

} // namespace

SnackbarHost::ScopedHeldTime::ScopedHeldTime()
{
    ++heldTimeScopes;
}

SnackbarHost::ScopedHeldTime::~ScopedHeldTime()
{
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

namespace {
const char* const kSnackbarArea = "snackbarArea";
// Set on the buttons that keepClearOfSnackbars() moves: they step aside themselves.
const char* const kStepsAside = "snackbarStepsAside";
// How far such a button stands above where its page put it.
const char* const kRisenBy = "snackbarRisenBy";
// Between a snackbar and what gave up room for it, or a button standing above it; and between the
// buttons floating over a page and what the page lays out above them.
constexpr int kRoomGap = 8;
// The room at its foot a page keeps for the buttons floating over it, in its bottom margin, while what
// it lays out there does not scroll (a row of buttons under a form).
const char* const kFloatingRoom = "floatingButtonsRoom";
// The room a view that scrolls keeps for them below its sight, in its viewport's bottom margin.
const char* const kFloatingSightRoom = "floatingButtonsSightRoom";

int floatingRoomOf(const QWidget* page)
{
    return page->property(kFloatingRoom).toInt();
}

// `margins` of `page` with the room it keeps for its floating buttons taken out, or put in.
QMargins withoutFloatingRoom(QMargins margins, const QWidget* page)
{
    margins.setBottom(qMax(0, margins.bottom() - floatingRoomOf(page)));
    return margins;
}

QMargins withFloatingRoom(QMargins margins, const QWidget* page)
{
    margins.setBottom(margins.bottom() + floatingRoomOf(page));
    return margins;
}

// Has `page` keep `room` at its foot: its bottom margin grows or shrinks by the change, so that
// what else set it (the page itself, a snackbar's room) stays.
void keepFloatingRoom(QWidget* page, int room)
{
    if (room == floatingRoomOf(page))
        return;
    const QMargins own = withoutFloatingRoom(page->contentsMargins(), page);
    page->setProperty(kFloatingRoom, room);
    page->setContentsMargins(withFloatingRoom(own, page));
}

// The margins around a scroll area's viewport, which only the area itself may read and set: reached
// through a class of the area's own kind, whose pointers to those members are the area's.
class ViewportMargins : public QAbstractScrollArea {
public:
    static QMargins of(const QAbstractScrollArea* area)
    {
        using Getter = QMargins (QAbstractScrollArea::*)() const;
        const Getter getter = &ViewportMargins::viewportMargins;
        return (area->*getter)();
    }
    static void set(QAbstractScrollArea* area, const QMargins& margins)
    {
        using Setter = void (QAbstractScrollArea::*)(const QMargins&);
        const Setter setter = &ViewportMargins::setViewportMargins;
        (area->*setter)(margins);
    }
};

// Has `view` keep `room` below its sight: its viewport ends that much higher, so that what it scrolls
// never shows under the room, while the view, and so the page around it, asks no more height of its
// window. The rest of its viewport's margins stays as the view set it.
void keepSightRoom(QAbstractScrollArea* view, int room)
{
    const int kept = view->property(kFloatingSightRoom).toInt();
    if (room == kept)
        return;
    QMargins margins = ViewportMargins::of(view);
    margins.setBottom(qMax(0, margins.bottom() - kept) + room);
    view->setProperty(kFloatingSightRoom, room);
    ViewportMargins::set(view, margins);
}

// What a snackbar must never cover: a control, and a scroll bar.
bool keptClear(const QWidget* widget)
{
    return isControl(widget) || qobject_cast<const QScrollBar*>(widget);
}

// The part of `widget` that shows, in `top`'s coordinates: its rect cut by every holder's.
QRect shownIn(const QWidget* widget, const QWidget* top)
{
    QRect at = widget->rect();
    for (const QWidget* w = widget; w != top; w = w->parentWidget()) {
        if (!w->parentWidget())
            return {};
        at.translate(w->pos());
        at &= w->parentWidget()->rect();
    }
    return at;
}

// `widget`'s rect in `top`'s coordinates (`top` itself included).
QRect rectIn(const QWidget* widget, const QWidget* top)
{
    return widget == top ? top->rect() : QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// Whether `area` scrolls what a person works (rows, buttons): any band over its view would have
// one of them under it once scrolled there (the last row, scrolled to the end).
bool scrollsControls(const QAbstractScrollArea* area)
{
    if (area->verticalScrollBar()->maximum() <= 0 && area->horizontalScrollBar()->maximum() <= 0)
        return false;
    if (qobject_cast<const QAbstractItemView*>(area))
        return true;
    const QList<QWidget*> held = area->viewport()->findChildren<QWidget*>();
    return std::any_of(held.begin(), held.end(),
                       [](const QWidget* widget) { return !widget->isHidden() && keptClear(widget); });
}

// How far buttons that stand together must rise to stand clear of a snackbar at `snackbar`, from
// where they rest (`buttons`, in the snackbar's coordinates): just above it once one lies across it,
// 0 while none does.
int liftAbove(const QRect& snackbar, const QList<QRect>& buttons)
{
    int lift = 0;
    for (const QRect& button : buttons) {
        const bool across = button.left() < snackbar.right() && button.right() > snackbar.left();
        if (across && button.top() < snackbar.bottom())
            lift = qMax(lift, button.bottom() + kRoomGap - snackbar.top());
    }
    return lift;
}

// Where the buttons of `reachable` that step aside would stand while a snackbar shows at `placed` (in
// `top`'s coordinates): those a page lays over itself rise together, just above it, once one of them
// lies across it.
QList<QRect> risenAbove(const QRect& placed, const QWidget* reachable, const QWidget* top)
{
    QHash<const QWidget*, QList<QRect>> byPage;
    for (const QWidget* widget : reachable->findChildren<QWidget*>()) {
        if (!widget->property(kStepsAside).toBool() || !widget->isVisible())
            continue;
        const QPoint resting = widget->mapTo(top, QPoint(0, widget->property(kRisenBy).toInt()));
        byPage[widget->parentWidget()].append(QRect(resting, widget->size()));
    }
    QList<QRect> risen;
    for (const QList<QRect>& buttons : std::as_const(byPage)) {
        const int lift = liftAbove(placed, buttons);
        for (const QRect& button : buttons)
            if (lift > 0)
                risen.append(button.translated(0, -lift));
    }
    return risen;
}

// Where the rows of `view` show in `top`: from the top of its view down to its last row.
QRect rowsIn(const QAbstractItemView* view, const QWidget* top)
{
    const QAbstractItemModel* model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0)
        return {};
    QRect last;
    for (int column = 0; last.isEmpty() && column < model->columnCount(view->rootIndex()); ++column)
        last = view->visualRect(model->index(rows - 1, column, view->rootIndex()));
    if (last.isEmpty())
        return {};
    const QWidget* viewport = view->viewport();
    return QRect(viewport->mapTo(top, QPoint(0, 0)), QSize(viewport->width(), last.bottom() + 1)) &
           shownIn(viewport, top);
}

// Where the controls of `reachable` show in `top`, but those of `host` and the buttons that step aside
// themselves: a view that scrolls what a person works counts whole (the room below its sight and its
// bars included), and is also added to `scrolling`.
QList<QRect> controlsShownIn(const QWidget* reachable, const QWidget* top, const QWidget* host,
                             QList<QRect>& scrolling)
{
    QList<QRect> rects;
    if (!top)
        return rects;
    for (const QWidget* widget : reachable->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget == host || host->isAncestorOf(widget) ||
            widget->property(kStepsAside).toBool() || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        QRect rect;
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (area && !keptClear(widget) && scrollsControls(area)) {
            rect = shownIn(area, top);
            if (!rect.isEmpty())
                scrolling.append(rect);
        } else if (view && !qobject_cast<const QHeaderView*>(view)) {
            rect = rowsIn(view, top);
        } else if (keptClear(widget)) {
            rect = shownIn(widget, top);
        }
        if (!rect.isEmpty())
            rects.append(rect);
    }
    return rects;
}

// The marked area shown in the window, or null.
QWidget* markedArea(const QWidget* window)
{
    const QList<QWidget*> marked = window->findChildren<QWidget*>();
    for (QWidget* area : marked) {
        if (area->property(kSnackbarArea).toBool() && area->isVisibleTo(window))
            return area;
    }
    return nullptr;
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
    if (const QWidget* area = markedArea(window))
        return rectIn(area, window).intersected(windowRect);
    return windowRect;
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
    place();
    QWidget::show();
    raise();
    emit placeChanged();
    m_timeHeld = heldTimeScopes > 0;
    if (!m_timeHeld)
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
    // Where room was made, the foot of the area is free.
    if (!m_showing || m_roomGiver)
        return bottom;
    // The lowest band where no control shows, below every view that scrolls: a band above one would
    // stand far from the foot, at the top of a page whose list fills it; the page makes room at its
    // foot instead.
    QList<QRect> scrolling;
    const QList<QRect> controls = controlsShownIn(reachableArea(), parentWidget(), this, scrolling);
    QRect placed = bottom;
    for (int step = 0; step < 256; ++step) {
        int top = placed.bottom() + 1;
        for (const QRect& control : controls) {
            if (control.intersects(placed))
                top = qMin(top, control.top());
        }
        if (std::any_of(scrolling.begin(), scrolling.end(),
                        [&placed](const QRect& view) { return view.intersects(placed); }))
            break;
        if (top > placed.bottom()) {
            // A band a floating button would rise from onto a control is no place: the page makes room at
            // its foot, where the button rests again above the snackbar.
            const QList<QRect> risen = risenAbove(placed, reachableArea(), parentWidget());
            const bool landsOnControl =
                std::any_of(risen.begin(), risen.end(), [&controls](const QRect& button) {
                    return std::any_of(controls.begin(), controls.end(), [&button](const QRect& control) {
                        return control.intersects(button);
                    });
                });
            if (!landsOnControl)
                return placed;
            break;
        }
        placed.moveBottom(top - 1 - qMax(margin, kRoomGap));
        if (placed.top() < area.top())
            break;
    }
    // None: at the foot, once what is in view has made room for it.
    m_wantsRoom = true;
    return bottom;
}

QWidget* SnackbarHost::reachableArea() const
{
    // While a dialog is open, only its own controls can be reached.
    QWidget* top = parentWidget();
    if (!m_overArea) {
        if (const DialogLayer* dialog = layers::topDialog(top); dialog && dialog->content())
            return dialog->content();
    }
    return top;
}

QWidget* SnackbarHost::roomGiver() const
{
    QWidget* top = parentWidget();
    if (m_overArea)
        return top;
    if (DialogLayer* dialog = layers::topDialog(top))
        return dialog;
    if (QWidget* area = markedArea(top)) {
        auto* pages = qobject_cast<QStackedWidget*>(area);
        return pages ? pages->currentWidget() : area;
    }
    return layers::shownPage(top);
}

void SnackbarHost::place()
{
    if (!m_showing) {
        giveRoomBack();
        return;
    }
    if (m_roomGiver && m_roomGiver != roomGiver())
        giveRoomBack();
    m_wantsRoom = false;
    reposition();
    if (m_roomGiver || m_wantsRoom)
        makeRoom();
}

void SnackbarHost::makeRoom()
{
    QWidget* giver = roomGiver();
    if (!giver)
        return;
    QWidget* top = parentWidget();
    // A page of a stack is made shorter: its margins would make the stack, and the window, taller
    // when the page cannot shrink. A dialog, or an area, lays what it holds out inside its margins;
    // so does an area with snackbars of its own, which shows them at its own foot: made shorter, it
    // would take them up with it, over what it holds.
    const bool byMargins = m_overArea || !qobject_cast<QStackedWidget*>(giver->parentWidget());
    if (m_roomGiver != giver) {
        giveRoomBack();
        m_roomGiver = giver;
        m_roomByMargins = byMargins;
        m_keptMaximumHeight = giver->maximumHeight();
        // Without the room it keeps for its floating buttons, which may change meanwhile (resized).
        m_keptMargins = withoutFloatingRoom(giver->contentsMargins(), giver);
    }
    // What it holds ends above the snackbar, and above the buttons that float over it and rise to
    // stand just above the snackbar (keepClearOfSnackbars).
    const QRect at = rectIn(giver, top);
    int end = geometry().top() - kRoomGap;
    if (byMargins) {
        for (const QWidget* floating : giver->findChildren<QWidget*>()) {
            if (!floating->property(kStepsAside).toBool() || !floating->isVisible())
                continue;
            const QRect button = rectIn(floating, top);
            const bool across = button.left() < geometry().right() && button.right() > geometry().left();
            if (across && button.bottom() >= geometry().top() - kRoomGap - 1)
                end = qMin(end, geometry().top() - kRoomGap - button.height() - kRoomGap);
        }
    }
    if (byMargins) {
        QMargins margins = withFloatingRoom(m_keptMargins, giver);
        margins.setBottom(qMax(margins.bottom(), at.bottom() + 1 - end));
        if (giver->contentsMargins() != margins)
            giver->setContentsMargins(margins);
    } else {
        giver->setMaximumHeight(qMax(giver->minimumHeight(), qMin(m_keptMaximumHeight, end - at.top())));
    }
}

void SnackbarHost::giveRoomBack()
{
    QPointer<QWidget> giver = std::exchange(m_roomGiver, nullptr);
    if (!giver)
        return;
    if (m_roomByMargins)
        giver->setContentsMargins(withFloatingRoom(m_keptMargins, giver));
    else
        giver->setMaximumHeight(m_keptMaximumHeight);
}

void SnackbarHost::placeAgain(const QWidget* anyWidgetOfWindow)
{
    SnackbarHost* host = of(anyWidgetOfWindow);
    if (!host || !host->m_showing)
        return;
    host->place();
    // The page just shown may still be laying itself out: once more when it has.
    QTimer::singleShot(0, host, [host] {
        if (host->m_showing)
            host->place();
    });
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
    if (m_showing && !m_placePending &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget != this && !isAncestorOf(widget) && parentWidget()->isAncestorOf(widget)) {
            m_placePending = true;
            QTimer::singleShot(0, this, [this] {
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
        // The page, one of its views or what holds one changed (the filter is on those besides the
        // buttons): where the views reach under the buttons may have changed too. A view given its
        // place or shown keeps its room at once, before it lays out what it scrolls and before anything
        // reads where that lies; a change still to be laid out is looked at once it has been.
        const QEvent::Type type = event->type();
        const bool aButton =
            std::any_of(m_floating.begin(), m_floating.end(),
                        [watched](const Floating& floating) { return floating.widget == watched; });
        if (!aButton && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
            keepRoom();
        else if (!aButton && (type == QEvent::ChildAdded || type == QEvent::LayoutRequest))
            keepRoomLater();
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
            } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                       event->type() == QEvent::ParentChange) {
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

    // Finds the host whose snackbars show over the buttons once they stand in their window: that of
    // the nearest area holding them that has one of its own (a form shown in a dialog), or the
    // window's.
    void follow()
    {
        SnackbarHost* host = nullptr;
        for (QWidget* area = m_floating.first().widget ? m_floating.first().widget->parentWidget() : nullptr;
             area && !host; area = area->isWindow() ? nullptr : area->parentWidget())
            host = area->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly);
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
        if (!m_host || !m_host->isVisible())
            return 0;
        QList<QRect> buttons;
        for (const Floating& floating : m_floating) {
            const QWidget* page = floating.widget ? floating.widget->parentWidget() : nullptr;
            if (!page || floating.widget->isHidden())
                continue;
            buttons.append(
                QRect(page->mapTo(m_host->parentWidget(), floating.resting()), floating.widget->size()));
        }
        return liftAbove(m_host->geometry(), buttons);
    }

    // The page the buttons float over, which keeps room for them (keepRoom): a page they have left
    // gives it back, and so do its views.
    void followPage()
    {
        QWidget* page = m_floating.first().widget ? m_floating.first().widget->parentWidget() : nullptr;
        if (page == m_page)
            return;
        for (const QPointer<QAbstractScrollArea>& view : std::as_const(m_keeping))
            if (view)
                keepSightRoom(view, 0);
        m_keeping.clear();
        if (m_page) {
            keepFloatingRoom(m_page, 0);
            m_page->removeEventFilter(this);
        }
        m_page = page;
        if (m_page)
            m_page->installEventFilter(this);
    }

    // The view that scrolls `widget` in the page: the outermost view holding it that is not a control
    // itself (a multi-line field is one), or `widget` itself when it is such a view; null when nothing
    // of the page scrolls it, or when it stands in a window of its own (a list that pops up).
    QAbstractScrollArea* viewScrolling(QWidget* widget, bool* ownWindow) const
    {
        QAbstractScrollArea* scrolling = nullptr;
        *ownWindow = false;
        for (QWidget* holder = widget; holder && holder != m_page; holder = holder->parentWidget()) {
            if (holder->isWindow()) {
                *ownWindow = true;
                return nullptr;
            }
            if (auto* view = qobject_cast<QAbstractScrollArea*>(holder); view && !isControl(view))
                scrolling = view;
        }
        return scrolling;
    }

    bool ofAButton(const QWidget* widget) const
    {
        return std::any_of(m_floating.begin(), m_floating.end(), [widget](const Floating& floating) {
            return floating.widget && (floating.widget == widget || floating.widget->isAncestorOf(widget));
        });
    }

    // Keeps room for the buttons, as they rest, where the page's foot under them is: what the page
    // lays out ends above the highest of them, so that none ever lies over a control of the page at any
    // scroll position, and the last row of a list shows whole above them. The room is kept below the
    // sight of each view of the page that scrolls and reaches under them, so that the page asks no more
    // height of its window than it did without the buttons; only a control that does not scroll, under
    // them, has the page keep the room in its bottom margin, as high as the page's layout then is.
    // A button the page has not yet put at its foot (not inside it, or standing higher than half its
    // height) asks for no room yet; a hidden one asks for none.
    void keepRoom()
    {
        m_roomPending = false;
        if (!m_page)
            return;
        QList<QRect> resting;
        for (const Floating& floating : m_floating) {
            if (!floating.widget || floating.widget->isHidden() || floating.widget->parentWidget() != m_page)
                continue;
            const QRect rest(floating.resting(), floating.widget->size());
            if (m_page->rect().contains(rest) && rest.top() >= m_page->height() / 2)
                resting.append(rest);
        }
        // The room what stands at `at` in the page asks for below its sight, from above the highest
        // button across it down to its foot; and the room at the page's foot those buttons ask for.
        const auto sightRoomFor = [&resting](const QRect& at) {
            int room = 0;
            for (const QRect& button : std::as_const(resting)) {
                if (button.left() <= at.right() && button.right() >= at.left())
                    room = qMax(room, at.bottom() + 1 - (button.top() - kRoomGap));
            }
            return room;
        };
        const auto footRoomFor = [this, &resting](const QRect& at) {
            int room = 0;
            for (const QRect& button : std::as_const(resting)) {
                if (button.left() <= at.right() && button.right() >= at.left() &&
                    at.bottom() >= button.top() - kRoomGap)
                    room = qMax(room, m_page->height() - button.top() + kRoomGap);
            }
            return room;
        };
        const int pageRoom = floatingRoomOf(m_page);
        int fixedRoom = 0;
        QList<QAbstractScrollArea*> views;
        for (QWidget* widget : m_page->findChildren<QWidget*>()) {
            bool ownWindow = false;
            QAbstractScrollArea* view = viewScrolling(widget, &ownWindow);
            if (ownWindow || ofAButton(widget))
                continue;
            if (view == widget)
                views.append(view);
            else if (!view && isControl(widget) && widget->isVisibleTo(m_page))
                // Where it stands without the room the page keeps: the margin lifts what stands at
                // its foot by as much.
                fixedRoom = qMax(fixedRoom, footRoomFor(rectIn(widget, m_page).translated(0, pageRoom)));
        }
        keepFloatingRoom(m_page, fixedRoom);
        QList<QPointer<QAbstractScrollArea>> keeping;
        for (QAbstractScrollArea* view : std::as_const(views)) {
            watch(view);
            const QRect at = rectIn(view, m_page);
            const int room = core::bounded(0, sightRoomFor(at), at.height());
            keepSightRoom(view, room);
            if (room > 0)
                keeping.append(view);
        }
        // A view that has left the page, or now lies inside another, keeps no room for the buttons.
        for (const QPointer<QAbstractScrollArea>& view : std::as_const(m_keeping))
            if (view && !keeping.contains(view))
                keepSightRoom(view, 0);
        m_keeping = keeping;
    }

    // Hears of `view` and of what holds it in the page moving, changing size or showing: where the view
    // reaches then is known once that is done.
    void watch(QAbstractScrollArea* view)
    {
        for (QWidget* holder = view; holder && holder != m_page; holder = holder->parentWidget())
            holder->installEventFilter(this);
    }

    void keepRoomLater()
    {
        if (m_roomPending)
            return;
        m_roomPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_roomPending)
                keepRoom();
        });
    }

    // Moves only the buttons whose lift changes, and only shown ones, so that a button is never
    // taken from where its page has just put it.
    void step()
    {
        followPage();
        keepRoom();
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
        for (Floating& floating : m_floating)
            if (floating.widget)
                floating.widget->setProperty(kRisenBy, floating.lifted);
        m_moving = false;
    }

    QList<Floating> m_floating;
    QPointer<QWidget> m_page;
    // The views of the page keeping room for the buttons.
    QList<QPointer<QAbstractScrollArea>> m_keeping;
    bool m_roomPending = false;
    QPointer<SnackbarHost> m_host;
    bool m_moving = false;
};

} // namespace

void keepClearOfSnackbars(const QList<QWidget*>& floating)
{
    // Once only (the buttons are marked as stepping aside): a child of the button is no sign of it,
    // as a busy ring inside it may be one.
    if (floating.isEmpty() || floating.first()->property(kStepsAside).toBool())
        return;
    new SnackbarClearance(floating);
}

} // namespace core::ui
