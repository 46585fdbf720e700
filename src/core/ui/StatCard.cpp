/*
 * Shows a dashboard figure on a card whose texts are child labels and whose background is painted
 * by hand. The constructor picks a builder by the look's kind, and both builders create m_value,
 * which setValue(), value() and the accessible name depend on. The ripple animation exists for
 * tiles alone: ripples() keeps the mouse handlers of the banners away from it, and paintEvent()
 * returns before reaching it. On a tile, a press starts the animation, its steps ask for repaints,
 * and painting reads the current value together with m_pressed.
 */
#include "core/ui/StatCard.h"

#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace core::ui {

namespace theme = core::theme;

namespace {

constexpr qreal kTileRadius = 15;

// The texts of a card leave the pointer to the card under them.
QLabel* passThrough(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

StatCard::StatCard(const QString& title, const QString& icon, const StatCardLook& look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    // The title is kept as the button's text. The builders read it back through text(), so it has
    // to be set before they run.
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    switch (look.kind) {
    case StatCardLook::Kind::Tile:
        buildTile(icon);
        break;
    case StatCardLook::Kind::Banner:
    case StatCardLook::Kind::RaisedBanner:
        buildBanner(icon);
        break;
    }
    // Reads m_value, so it has to follow the builder. A tile titled "Orders" starts as "Orders :
    // 0", while a banner starts without a figure.
    setAccessibleName(title + QStringLiteral(" : ") + m_value->text());
}

void StatCard::buildTile(const QString& icon)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    // This stretch and the equal one at the end keep the icon, title and figure together in the
    // middle when the card is higher than they need.
    column->addStretch(1);
    auto* iconLabel = new QLabel(this);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconLabel->setPixmap(theme::iconPixmap(icon, 40, m_look.colour, devicePixelRatioF()));
    iconLabel->setFixedSize(40, 40);
    column->addWidget(iconLabel, 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto* name = passThrough(core::ui::plainLabel(text(), this));
    name->setObjectName(QStringLiteral("cardLabel"));
    name->setFont(theme::font(theme::kPoppins, 18, QFont::Medium));
    name->setStyleSheet(core::ui::textColourStyle(theme::kSecondaryText));
    column->addWidget(name, 0, Qt::AlignLeft);
    column->addSpacing(6);
    m_value = passThrough(core::ui::plainLabel(QStringLiteral("0"), this));
    m_value->setObjectName(QStringLiteral("cardFigure"));
    m_value->setFont(theme::font(theme::kMontserrat, 32, QFont::Black));
    m_value->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($black, 222);")));
    column->addWidget(m_value, 0, Qt::AlignLeft);
    column->addStretch(1);

    m_ripple = new QVariantAnimation(this);
    m_ripple->setStartValue(0.0);
    m_ripple->setEndValue(1.0);
    m_ripple->setDuration(450);
    m_ripple->setEasingCurve(QEasingCurve::OutCubic);
    // The value carried by the signal is not used: each step just asks for a repaint, and
    // paintEvent() reads the animation's current value. qOverload picks the update() without
    // arguments.
    connect(m_ripple, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void StatCard::buildBanner(const QString& icon)
{
    const bool raised = m_look.kind == StatCardLook::Kind::RaisedBanner;
    setObjectName(QStringLiteral("statCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (!raised) {
        // The page sets the height; a card keeps its 2.5 : 1 shape.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Replaces the height a layout would otherwise work out, and holds until another height is
        // set on the card.
        setFixedHeight(120);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(raised ? QMargins(20, 18, 20, 14) : QMargins(20, 16, 20, 16));
    auto* top = new QHBoxLayout;
    if (raised)
        top->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setPixmap(theme::iconPixmap(icon, raised ? 32 : 28, Qt::white, devicePixelRatioF()));
    top->addWidget(mark);
    // One line, ended with "…" when the card is too narrow for it.
    QLabel* name = elidedLabel(
        text(), theme::font(theme::kPoppins, raised ? 18 : 16, raised ? QFont::DemiBold : QFont::Medium),
        Qt::white, this);
    name->setObjectName(QStringLiteral("statTitle"));
    // The stretch gives the title the width left beside the icon, which is the room it has before
    // it is cut short.
    top->addWidget(name, 1);
    column->addLayout(top);
    column->addStretch(1);
    m_value = core::ui::plainLabel(QString(), theme::font(theme::kRoboto, raised ? 60 : 34, QFont::Bold),
                                   Qt::white, this);
    m_value->setObjectName(QStringLiteral("statValue"));
    if (raised) {
        auto* glow = new QGraphicsDropShadowEffect(m_value);
        glow->setColor(theme::blackAt(110));
        glow->setOffset(2, 2);
        glow->setBlurRadius(6);
        // The label takes ownership of the effect, so nothing else has to delete it.
        m_value->setGraphicsEffect(glow);
    }
    column->addWidget(m_value);
}

void StatCard::setValue(const QString& value)
{
    m_value->setText(value);
    // Keeps the accessible name in step with the figure, in the same form as the constructor
    // builds it.
    setAccessibleName(text() + QStringLiteral(" : ") + value);
}

QString StatCard::value() const
{
    return m_value->text();
}

QSize StatCard::sizeHint() const
{
    return ripples() ? layout()->sizeHint() : QWidget::sizeHint();
}

QSize StatCard::minimumSizeHint() const
{
    // A tile's minimum equals its full size hint, so a layout does not squeeze its labels; a
    // banner may become as small as QWidget's own minimum allows.
    return ripples() ? sizeHint() : QWidget::minimumSizeHint();
}

void StatCard::mousePressEvent(QMouseEvent* event)
{
    // Only a tile answers a click; on other cards the click goes on to the page.
    if (!ripples()) {
        // QWidget's handler ignores the event, which lets it travel on to the parent.
        // QAbstractButton's would keep a left press for the card and lead to a click.
        QWidget::mousePressEvent(event);
        return;
    }
    QAbstractButton::mousePressEvent(event);
    // Keeps the ink at full strength while the button is held, even after the 450 ms of the
    // animation are over. Stopping before starting lets a second press begin a new ripple from its
    // own point.
    m_pressed = true;
    m_rippleCentre = event->position();
    m_ripple->stop();
    m_ripple->start();
}

void StatCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ripples()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
    m_pressed = false;
    // When the animation has already ended, no further step would repaint the card, and the held
    // ink would stay on it.
    update();
}

void StatCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!ripples()) {
        // Ignored as the press is, so that the parent gets the whole gesture.
        QWidget::mouseMoveEvent(event);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (m_look.kind) {
    case StatCardLook::Kind::Banner: {
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_look.colour);
        gradient.setColorAt(1, m_look.end);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 15, 15);
        return;
    }
    case StatCardLook::Kind::RaisedBanner: {
        // The wider insets at the right and bottom make room for the shadow, which is shifted by 2
        // and 4. On a card of 300 by 150 the box ends at 296 and 144 and the shadow at 298 and
        // 148, inside the widget.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -4, -6);
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(2, 4), 16, 16);
        QColor shade = m_look.end;
        shade.setAlpha(70);
        painter.fillPath(shadow, shade);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, m_look.colour);
        gradient.setColorAt(1, m_look.end);
        QPainterPath card;
        card.addRoundedRect(box, 16, 16);
        painter.fillPath(card, gradient);
        return;
    }
    case StatCardLook::Kind::Tile:
        break;
    }

    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    painter.fillPath(shape, Qt::white);
    // Tiles alone get this far; the banner cases have returned, and for them m_ripple is null.
    const qreal progress = m_ripple->currentValue().toReal();
    const bool running = m_ripple->state() == QAbstractAnimation::Running;
    // The reach is the distance from the click to the farthest corner, so a circle of that radius
    // covers the card from wherever it was pressed. On a card of 200 by 100 pressed at (50, 20)
    // the longer sides are 150 and 80, which gives 170.
    if (running || m_pressed) {
        // The ink spreads from the click and fades once it has covered the card.
        const qreal reach = std::hypot(qMax(m_rippleCentre.x(), width() - m_rippleCentre.x()),
                                       qMax(m_rippleCentre.y(), height() - m_rippleCentre.y()));
        // After release the ink keeps its strength up to progress 0.6 and then fades evenly to
        // nothing at 1. At 0.8 the fade is 1 - 0.2 / 0.4 = 0.5, so the ink is painted with an
        // alpha of 0.1 instead of 0.2.
        const qreal fade = m_pressed ? 1.0 : (running ? 1.0 - qMax<qreal>(0, (progress - 0.6) / 0.4) : 0.0);
        QColor ink = m_look.colour;
        ink.setAlphaF(float(0.2 * fade));
        // The circle grows past the card's edges, so it is clipped to the rounded shape to leave
        // the corners clear. The labels are child widgets and are painted afterwards, above the
        // ink.
        painter.setClipPath(shape);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // While the button is still held after the animation has ended, the circle stays at its
        // full reach.
        const qreal r = reach * (m_pressed && !running ? 1.0 : progress);
        painter.drawEllipse(m_rippleCentre, r, r);
    }
}

} // namespace core::ui
