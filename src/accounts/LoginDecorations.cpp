#include "accounts/LoginDecorations.h"

#include "core/ui/ElevatedCard.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace accounts {

namespace {

qreal fresh(std::mt19937& random)
{
    return std::uniform_real_distribution<qreal>(0.0, 1.0)(random);
}

qreal newlySeeded()
{
    std::mt19937 random{std::random_device{}()};
    return fresh(random);
}

QColor lerp(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

// Colours only the painted pixels of `look` with `gradient`, into `frame`. `look` is drawn once
// and kept; a frame of the sweep then costs a copy and a fill, not a fresh image and text layout.
void sweepInto(QImage& frame, const QImage& look, const QLinearGradient& gradient)
{
    if (frame.size() != look.size() || frame.format() != look.format())
        frame = QImage(look.size(), look.format());
    frame.setDevicePixelRatio(look.devicePixelRatio());
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, look);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), look.deviceIndependentSize().toSize()), gradient);
}

// `paint` drawn into a transparent image of `size` logical pixels.
template <typename Paint> QImage drawn(QSize size, qreal dpr, Paint paint)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    return image;
}

} // namespace

LoginBackdrop::LoginBackdrop()
{
    m_particles.reserve(kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        Particle p;
        p.random.seed(std::random_device{}());
        p.radius = 2 + 3 * newlySeeded();
        p.color = QColor::fromRgbF(1, 1, 1, float(0.6 + 0.4 * newlySeeded()));
        p.x = newlySeeded();
        p.y = newlySeeded();
        p.speed = 0.0005 + 0.001 * newlySeeded();
        m_particles.push_back(std::move(p));
    }
}

QColor LoginBackdrop::animatedColour(qint64 elapsedMs)
{
    const qint64 inCycle = elapsedMs % (2 * kColourCycleMs);
    const qreal t = inCycle < kColourCycleMs ? qreal(inCycle) / kColourCycleMs
                                             : 1.0 - qreal(inCycle - kColourCycleMs) / kColourCycleMs;
    return lerp(QColor(0xFF0D3B87), QColor(0xFF3F81D6), t);
}

QRegion LoginBackdrop::advance(const QSize& layer)
{
    QRegion dirty;
    auto spot = [&](const Particle& p) {
        const qreal cx = p.x * layer.width();
        const qreal cy = p.y * layer.height();
        return QRectF(cx - p.radius - 1, cy - p.radius - 1, 2 * p.radius + 2, 2 * p.radius + 2)
            .toAlignedRect();
    };
    for (Particle& p : m_particles) {
        dirty += spot(p);
        p.y -= p.speed;
        if (p.y < -0.1) {
            p.x = fresh(p.random);
            p.y = 1.1;
        }
        dirty += spot(p);
    }
    return dirty;
}

bool LoginBackdrop::setTime(qint64 elapsedMs, const QSize& layer, qreal devicePixelRatio)
{
    // The colour moves by about three units a channel in half a second: redrawing the whole
    // window for each unit would cost more than the rest of the screen's animation together.
    const QColor colour = animatedColour(elapsedMs - elapsedMs % kGradientStepMs);
    if (layer == m_layer && colour.rgb() == m_gradientColour.rgb() && !m_gradient.isNull() &&
        qFuzzyCompare(m_gradient.devicePixelRatio(), devicePixelRatio))
        return false;
    m_layer = layer;
    m_gradientColour = colour;
    m_gradient = QPixmap(layer * devicePixelRatio);
    m_gradient.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&m_gradient);
    QLinearGradient gradient(QPointF(0, 0), QPointF(layer.width(), layer.height()));
    gradient.setColorAt(0.0, colour);
    gradient.setColorAt(0.5, QColor(0xFF1F58B8));
    gradient.setColorAt(1.0, QColor(0xFF3F81D6));
    painter.fillRect(QRect(QPoint(0, 0), layer), gradient);
    return true;
}

void LoginBackdrop::paint(QPainter& painter, const QRect& dirty) const
{
    painter.drawPixmap(dirty, m_gradient,
                       QRectF(QPointF(dirty.topLeft()) * m_gradient.devicePixelRatio(),
                              QSizeF(dirty.size()) * m_gradient.devicePixelRatio()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Particle& p : m_particles) {
        const QPointF centre(p.x * m_layer.width(), p.y * m_layer.height());
        if (!dirty.intersects(QRectF(centre.x() - p.radius - 1, centre.y() - p.radius - 1, 2 * p.radius + 2,
                                     2 * p.radius + 2)
                                  .toAlignedRect()))
            continue;
        painter.setBrush(p.color);
        painter.drawEllipse(centre, p.radius, p.radius);
    }
}

void LoginBackdrop::paintGradientOnly(QPainter& painter, const QRectF& target,
                                      const QPointF& layerOffset) const
{
    const qreal dpr = m_gradient.devicePixelRatio();
    painter.drawPixmap(target, m_gradient,
                       QRectF((target.topLeft() + layerOffset) * dpr, target.size() * dpr));
}

SweepTitle::SweepTitle(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(font)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SweepTitle::setPhase(qreal v)
{
    m_phase = v;
    update();
}

void SweepTitle::setTitleFont(const QFont& font)
{
    m_font = font;
    m_look = QImage();
    updateGeometry();
    update();
}

void SweepTitle::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_look = QImage();
    update();
}

QSize SweepTitle::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {fm.horizontalAdvance(m_text) + 4, fm.height() + 4};
}

void SweepTitle::paintEvent(QPaintEvent*)
{
    const qreal w = width();
    const qreal band = 0.3 * w;
    const qreal p = m_phase * (w + band);
    auto stop = [w](qreal x) { return qBound(0.0, x / w, 1.0); };
    QLinearGradient gradient(0, 0, w, 0);
    gradient.setColorAt(stop(p - band), Qt::transparent);
    gradient.setColorAt(stop(p), QColor(0xFFFFFF00));            // yellow accent
    gradient.setColorAt(stop(p + band / 2), QColor(0xFFFFEB3B)); // yellow
    gradient.setColorAt(stop(p + band), QColor(0xFFFFFF00));
    gradient.setColorAt(stop(p + 2 * band), Qt::transparent);
    const qreal dpr = devicePixelRatioF();
    if (m_look.isNull() || m_look.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(m_look.devicePixelRatio(), dpr)) {
        m_look = drawn(size(), dpr, [this](QPainter& painter) {
            painter.setFont(m_font);
            painter.setPen(Qt::white);
            painter.drawText(rect(), int(m_alignment | Qt::AlignVCenter), m_text);
        });
    }
    sweepInto(m_frame, m_look, gradient);
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
}

SweepButton::SweepButton(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFont(core::theme::font(core::theme::kMontserrat, 20, QFont::Bold));
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(f);
    m_spinner = new core::ui::CircularProgress(core::theme::kBlueDark, 3, 24, this);
    m_spinner->hide();
    // The ring goes round the white shape, not round the shadow below it.
    core::theme::setFocusRingShape(this, 18, QMargins(0, 0, 0, 6));
}

QSize SweepButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // Vertical padding 20 around the label, and room below for the elevation shadow.
    return {fm.horizontalAdvance(text()) + 48, fm.height() + 40 + 6};
}

void SweepButton::setPhase(qreal v)
{
    m_phase = v;
    update();
}

void SweepButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    update();
}

QRect SweepButton::buttonRect() const
{
    return rect().adjusted(0, 0, 0, -6);
}

void SweepButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    const QRect r = buttonRect();
    m_spinner->setGeometry(r.center().x() - 12, r.center().y() - 12, 24, 24);
}

void SweepButton::paintEvent(QPaintEvent*)
{
    const QRect r = buttonRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled()) {
        core::ui::CardLook look;
        look.radius = 18;
        look.blur = 10;
        look.shadowColor = QColor(0, 0, 0, 60);
        look.shadowOffset = QPoint(0, 4);
        core::ui::paintCardShadow(painter, r, look);
    }
    const qreal w = r.width();
    const qreal p = m_phase * 1.5 * w;
    auto stop = [w](qreal x) { return qBound(0.0, x / w, 1.0); };
    QLinearGradient gradient(r.left(), 0, r.right(), 0);
    gradient.setColorAt(stop(p - 0.5 * w), Qt::transparent);
    gradient.setColorAt(stop(p), QColor(0xFFFFEB3B));
    gradient.setColorAt(stop(p + 0.5 * w), Qt::transparent);
    const bool enabled = isEnabled();
    const QString label = m_busy ? QString() : text();
    const qreal dpr = devicePixelRatioF();
    if (m_look.isNull() || m_look.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(m_look.devicePixelRatio(), dpr) || m_lookEnabled != enabled || m_lookLabel != label ||
        m_lookFont != font()) {
        m_look = drawn(size(), dpr, [&](QPainter& p2) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r), 18, 18);
            // A disabled material button keeps a faint surface and greys its label.
            p2.fillPath(path, enabled ? QColor(Qt::white) : QColor(255, 255, 255, 31));
            p2.setFont(font());
            p2.setPen(enabled ? core::theme::kBlueDark : QColor(255, 255, 255, 97));
            p2.drawText(r, Qt::AlignCenter, label);
        });
        m_lookEnabled = enabled;
        m_lookLabel = label;
        m_lookFont = font();
    }
    sweepInto(m_frame, m_look, gradient);
    painter.drawImage(0, 0, m_frame);
}

FrostedCard::FrostedCard(const LoginBackdrop* backdrop, QWidget* layerWidget, QWidget* parent)
    : QWidget(parent), m_backdrop(backdrop), m_layer(layerWidget)
{
    setObjectName(QStringLiteral("loginCard"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void FrostedCard::paintShadow(QPainter& painter, const QRect& cardInLayer)
{
    core::ui::CardLook look;
    look.radius = kRadius;
    look.blur = 40;
    look.shadowColor = QColor(0, 0, 0, 38);
    look.shadowOffset = QPoint(0, 20);
    core::ui::paintCardShadow(painter, cardInLayer, look);
}

void FrostedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.save();
    painter.setClipPath(path);
    m_backdrop->paintGradientOnly(painter, QRectF(rect()), QPointF(mapTo(m_layer, QPoint(0, 0))));
    painter.fillRect(rect(), QColor(255, 255, 255, 26));
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.drawPath(path);
}

} // namespace accounts
