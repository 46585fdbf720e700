#include "accounts/LoginDecorations.h"

#include "core/ui/ElevatedCard.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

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

bool g_motionHeldStill = false;

QColor lerp(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

// Colours only the painted pixels of `look` with `gradient`, into `frame`, within `area` (logical
// pixels). `look` is drawn once and kept; a frame of the sweep then costs a copy and a fill of what
// changed, not a fresh image and text layout.
void sweepInto(QImage& frame, const QImage& look, const QLinearGradient& gradient, const QRect& area)
{
    if (frame.size() != look.size() || frame.format() != look.format()) {
        frame = QImage(look.size(), look.format());
        frame.setDevicePixelRatio(look.devicePixelRatio());
    }
    const qreal dpr = look.devicePixelRatio();
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(area), look, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The gradient's colours are stepped along each line from its first pixel: filling from the
    // left edge keeps every pixel as a fill of the whole image makes it.
    painter.fillRect(QRect(0, area.top(), area.right() + 1, area.height()), gradient);
}

// The columns a sweep gradient can colour: its first and last stops are transparent, and so is
// everything beyond them. With a margin for the rounding of the stops.
QRect sweepBand(const QLinearGradient& gradient, int height)
{
    const QGradientStops stops = gradient.stops();
    if (stops.isEmpty())
        return {};
    const qreal x0 = gradient.start().x();
    const qreal x1 = gradient.finalStop().x();
    const int from = qFloor(x0 + stops.first().first * (x1 - x0)) - 2;
    const int to = qCeil(x0 + stops.last().first * (x1 - x0)) + 2;
    return QRect(from, 0, to - from + 1, height);
}

// The smallest rectangle holding every painted pixel of `image`, in logical pixels.
QRect paintedRect(const QImage& image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const qreal dpr = image.devicePixelRatio();
    return QRectF(left / dpr, top / dpr, (right - left + 1) / dpr, (bottom - top + 1) / dpr)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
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

void holdLoginMotionStill(bool still)
{
    g_motionHeldStill = still;
}

LoginBackdrop::LoginBackdrop()
{
    // Held still, the dots come from one fixed sequence instead of fresh seeds.
    std::mt19937 fixedSource(1);
    const auto draw = [&fixedSource] { return g_motionHeldStill ? fresh(fixedSource) : newlySeeded(); };
    m_particles.reserve(kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        Particle p;
        p.random.seed(g_motionHeldStill ? unsigned(i + 1) : std::random_device{}());
        p.radius = 2 + 3 * draw();
        p.color = core::theme::withOpacity(Qt::white, 0.6 + 0.4 * draw());
        p.x = draw();
        p.y = draw();
        p.speed = 0.0005 + 0.001 * draw();
        m_particles.push_back(std::move(p));
    }
}

QColor LoginBackdrop::animatedColour(qint64 elapsedMs)
{
    const qint64 inCycle = elapsedMs % (2 * kColourCycleMs);
    const qreal t = inCycle < kColourCycleMs ? qreal(inCycle) / kColourCycleMs
                                             : 1.0 - qreal(inCycle - kColourCycleMs) / kColourCycleMs;
    return lerp(core::theme::kLoginNight, core::theme::kLoginDay, t);
}

QRegion LoginBackdrop::advance(const QSize& layer)
{
    if (g_motionHeldStill)
        return {};
    auto spot = [&](const Particle& p) {
        const qreal cx = p.x * layer.width();
        const qreal cy = p.y * layer.height();
        return QRectF(cx - p.radius - 1, cy - p.radius - 1, 2 * p.radius + 2, 2 * p.radius + 2)
            .toAlignedRect();
    };
    // A dot moves straight up by less than its size: its old and new spots make one rectangle,
    // and a region of thirty rectangles is much cheaper to build than one of sixty.
    QList<QRect> spots;
    spots.reserve(2 * m_particles.size());
    for (Particle& p : m_particles) {
        const QRect before = spot(p);
        p.y -= p.speed;
        if (p.y < -0.1) {
            p.x = fresh(p.random);
            p.y = 1.1;
        }
        const QRect after = spot(p);
        if (after.left() == before.left() && after.right() == before.right() && after.intersects(before)) {
            spots.append(before | after);
        } else {
            spots.append(before);
            spots.append(after);
        }
    }
    QRegion dirty;
    for (const QRect& r : spots)
        dirty += r;
    return dirty;
}

QRegion LoginBackdrop::colourChangeArea(const QSize& layer)
{
    // The moving colour is the gradient's first stop; from its middle stop on, the gradient is the
    // same whatever the colour. Only the corner before the middle changes, with a safe margin.
    const qreal w = layer.width();
    const qreal h = layer.height();
    if (w <= 0 || h <= 0)
        return {};
    const qreal reach = (0.5 + 4.0 / 1024) * (w * w + h * h);
    constexpr int kBand = 16;
    constexpr int kMargin = 4;
    QRegion area;
    for (int y = 0; y < layer.height(); y += kBand) {
        const int right = qCeil((reach - y * h) / w) + kMargin;
        if (right <= 0)
            break;
        area += QRect(0, y, qMin(right, layer.width()), kBand);
    }
    return area & QRect(QPoint(0, 0), layer);
}

bool LoginBackdrop::setTime(qint64 elapsedMs, const QSize& layer, qreal devicePixelRatio)
{
    if (g_motionHeldStill)
        elapsedMs = 0;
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
    gradient.setColorAt(0.5, core::theme::kLoginBlue);
    gradient.setColorAt(1.0, core::theme::kLoginDay);
    painter.fillRect(QRect(QPoint(0, 0), layer), gradient);
    return true;
}

void LoginBackdrop::paint(QPainter& painter, const QRegion& dirty) const
{
    const qreal dpr = m_gradient.devicePixelRatio();
    for (const QRect& r : dirty)
        painter.drawPixmap(r, m_gradient, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    // Each dot once over the whole region: the painter is clipped to it already.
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
    if (g_motionHeldStill)
        v = 0;
    // Only the columns the light crosses change, and only where there is text.
    const QRect before = sweepBand(gradient(m_phase), height());
    m_phase = v;
    if (m_look.isNull())
        update();
    else
        update((before | sweepBand(gradient(m_phase), height())) & m_inked);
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

QLinearGradient SweepTitle::gradient(qreal phase) const
{
    const qreal w = width();
    const qreal band = 0.3 * w;
    const qreal p = phase * (w + band);
    auto stop = [w](qreal x) { return qBound(0.0, x / w, 1.0); };
    QLinearGradient gradient(0, 0, w, 0);
    gradient.setColorAt(stop(p - band), Qt::transparent);
    gradient.setColorAt(stop(p), core::theme::kPureYellow);        // yellow accent
    gradient.setColorAt(stop(p + band / 2), core::theme::kYellow); // yellow
    gradient.setColorAt(stop(p + band), core::theme::kPureYellow);
    gradient.setColorAt(stop(p + 2 * band), Qt::transparent);
    return gradient;
}

void SweepTitle::paintEvent(QPaintEvent* event)
{
    const qreal dpr = devicePixelRatioF();
    if (m_look.isNull() || m_look.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(m_look.devicePixelRatio(), dpr)) {
        m_look = drawn(size(), dpr, [this](QPainter& painter) {
            painter.setFont(m_font);
            painter.setPen(Qt::white);
            painter.drawText(rect(), int(m_alignment | Qt::AlignVCenter), m_text);
        });
        m_inked = paintedRect(m_look);
    }
    const QRect area = event->rect() & rect();
    sweepInto(m_frame, m_look, gradient(m_phase), area);
    QPainter painter(this);
    painter.drawImage(QRectF(area), m_frame,
                      QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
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
    if (g_motionHeldStill)
        v = 0;
    // Only the columns the light crosses change.
    const QRect before = sweepBand(gradient(m_phase), height());
    m_phase = v;
    update((before | sweepBand(gradient(m_phase), height())) & rect());
}

QLinearGradient SweepButton::gradient(qreal phase) const
{
    const QRect r = buttonRect();
    const qreal w = r.width();
    const qreal p = phase * 1.5 * w;
    auto stop = [w](qreal x) { return qBound(0.0, x / w, 1.0); };
    QLinearGradient gradient(r.left(), 0, r.right(), 0);
    gradient.setColorAt(stop(p - 0.5 * w), Qt::transparent);
    gradient.setColorAt(stop(p), core::theme::kYellow);
    gradient.setColorAt(stop(p + 0.5 * w), Qt::transparent);
    return gradient;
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

void SweepButton::paintEvent(QPaintEvent* event)
{
    const QRect r = buttonRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled()) {
        core::ui::CardLook look;
        look.radius = 18;
        look.blur = 10;
        look.shadowColor = core::theme::blackAt(60);
        look.shadowOffset = QPoint(0, 4);
        core::ui::paintCardShadow(painter, r, look);
    }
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
            p2.fillPath(path, enabled ? QColor(Qt::white) : core::theme::whiteAt(31));
            p2.setFont(font());
            p2.setPen(enabled ? core::theme::kBlueDark : core::theme::whiteAt(97));
            p2.drawText(r, Qt::AlignCenter, label);
        });
        m_lookEnabled = enabled;
        m_lookLabel = label;
        m_lookFont = font();
    }
    const QRect area = event->rect() & rect();
    sweepInto(m_frame, m_look, gradient(m_phase), area);
    painter.drawImage(QRectF(area), m_frame,
                      QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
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
    look.shadowColor = core::theme::blackAt(38);
    look.shadowOffset = QPoint(0, 20);
    core::ui::paintCardShadow(painter, cardInLayer, look);
}

QRegion FrostedCard::inside(const QRect& card, int margin)
{
    const int corner = qCeil(kRadius) + margin;
    return QRegion(card.adjusted(margin, corner, -margin, -corner)) +
           card.adjusted(corner, margin, -corner, -margin);
}

void FrostedCard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    // Away from the rounded outline (the sweep of the button asks for that every frame), the clip
    // and the outline leave every pixel as it is: they are not worked out there.
    const bool nearOutline = !(event->region() - inside(rect(), 2)).isEmpty();
    painter.save();
    if (nearOutline)
        painter.setClipPath(path);
    m_backdrop->paintGradientOnly(painter, QRectF(rect()), QPointF(mapTo(m_layer, QPoint(0, 0))));
    painter.fillRect(rect(), core::theme::whiteAt(26));
    painter.restore();
    if (nearOutline) {
        painter.setPen(QPen(core::theme::whiteAt(51), 1));
        painter.drawPath(path);
    }
}

} // namespace accounts
