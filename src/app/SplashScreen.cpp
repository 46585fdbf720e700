#include "app/SplashScreen.h"

#include "accounts/ConnexionPage.h"

#include "core/ui/Navigator.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QEasingCurve>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidgetItem>
#include <QtMath>

namespace app {

namespace {

// A layout item whose widget reaches `overhang` beyond the room the layout gives it: an animation
// may paint there (an overshoot, a slide) without being cut and without moving anything around it.
class OverhangItem : public QWidgetItem {
public:
    OverhangItem(QWidget* widget, const QMargins& overhang, Qt::Alignment alignment)
        : QWidgetItem(widget), m_overhang(overhang)
    {
        setAlignment(alignment);
    }
    QSize sizeHint() const override { return QWidgetItem::sizeHint().shrunkBy(m_overhang); }
    QSize minimumSize() const override { return QWidgetItem::minimumSize().shrunkBy(m_overhang); }
    QSize maximumSize() const override { return QWidgetItem::maximumSize().shrunkBy(m_overhang); }
    void setGeometry(const QRect& cell) override
    {
        const QRect place = QStyle::alignedRect(Qt::LeftToRight, alignment(), sizeHint(), cell);
        widget()->setGeometry(place.marginsAdded(m_overhang));
    }

private:
    QMargins m_overhang;
};

QEasingCurve logoCurve()
{
    QEasingCurve elastic(QEasingCurve::OutElastic);
    elastic.setAmplitude(1.0);
    elastic.setPeriod(0.4);
    return elastic;
}

} // namespace

// The logo over its blue glow, scaled by the elastic animation. The layout gives it its resting
// size; the widget reaches beyond it by what the largest overshoot needs.
class SplashLogo : public QWidget {
public:
    explicit SplashLogo(QWidget* parent) : QWidget(parent)
    {
        qreal peak = 1.0;
        const QEasingCurve curve = logoCurve();
        for (int step = 0; step <= 1000; ++step)
            peak = qMax(peak, curve.valueForProgress(step / 1000.0));
        const int side = 2 * qCeil(kOuterGlow * peak) + 2;
        const int overhang = qMax(0, (side - kRestingSide) / 2);
        m_overhang = QMargins(overhang, overhang, overhang, overhang);
        setFixedSize(kRestingSide + 2 * overhang, kRestingSide + 2 * overhang);
        setAttribute(Qt::WA_TranslucentBackground);
        // The logo as the splash shows it at rest, at 1x and 2x: decoding the large picture and
        // scaling it down took most of the time to build the first screen. Read as the PNG it is,
        // so that no image plugin is looked for before the first frame.
        QImageReader reader(devicePixelRatioF() > 1 ? QStringLiteral(":/assets/logo_ulmaro_300.png")
                                                    : QStringLiteral(":/assets/logo_ulmaro_150.png"),
                            "png");
        reader.setAutoDetectImageFormat(false);
        m_logo = QPixmap::fromImage(reader.read());
        // The glow is a blurred circle (blur 25, spread 8); drawn once.
        m_glow = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_glow.fill(Qt::transparent);
        QPainter p(&m_glow);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, height() / 2.0);
        const qreal solid = kSide / 2.0 + 8 - 14;
        const qreal outer = kOuterGlow;
        QRadialGradient gradient(c, outer);
        QColor glow = core::theme::kSplashGlow;
        glow.setAlphaF(0.5f);
        QColor clear = glow;
        clear.setAlpha(0);
        gradient.setColorAt(0, glow);
        gradient.setColorAt(solid / outer, glow);
        gradient.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(c, outer, outer);
    }
    void setScale(qreal s)
    {
        m_scale = s;
        update();
    }
    QMargins overhang() const { return m_overhang; }
    static constexpr int kSide = 150;
    static constexpr int kGlow = 40;
    static constexpr int kRestingSide = kSide + 2 * kGlow;
    static constexpr qreal kOuterGlow = kSide / 2.0 + 8 + 28;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_scale <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(m_scale, m_scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawImage(0, 0, m_glow);
        p.drawPixmap(QRect((width() - kSide) / 2, (height() - kSide) / 2, kSide, kSide), m_logo);
    }

private:
    QMargins m_overhang;
    QPixmap m_logo;
    QImage m_glow;
    qreal m_scale = 0;
};

// "Bienvenue sur TAVIRO": fades in and slides down by half its height, both through a bounce.
// The widget reaches above its place by the length of the slide, where the text starts.
class SplashText : public QWidget {
public:
    explicit SplashText(QWidget* parent) : QWidget(parent)
    {
        m_font = core::theme::font(core::theme::kPoppins, 28, QFont::Bold);
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        const QFontMetrics fm(m_font);
        m_textRect = QRect(0, 0, fm.horizontalAdvance(text()) + 8, fm.height() + 4);
        m_overhang = QMargins(0, qCeil(m_textRect.height() / 2.0), 0, 0);
        m_textRect.moveTop(m_overhang.top());
        setFixedSize(m_textRect.width(), m_textRect.height() + m_overhang.top());
        setAccessibleName(text());
    }
    QMargins overhang() const { return m_overhang; }
    static QString text() { return QStringLiteral("Bienvenue sur TAVIRO"); }
    void setValue(qreal v)
    {
        m_value = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(qBound(0.0, m_value, 1.0));
        p.setFont(m_font);
        p.setPen(Qt::white);
        p.translate(0, -0.5 * m_textRect.height() * (1.0 - m_value));
        p.drawText(m_textRect, Qt::AlignCenter, text());
    }

private:
    QRect m_textRect;
    QMargins m_overhang;
    QFont m_font;
    qreal m_value = 0;
};

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);
    column->addStretch(1);

    m_logo = new SplashLogo(this);
    column->addItem(new OverhangItem(m_logo, m_logo->overhang(), Qt::AlignHCenter));
    // The glow margin of the logo widget counts in the gap of 30 below the logo.
    column->addSpacing(30 - SplashLogo::kGlow);

    m_text = new SplashText(this);
    column->addItem(new OverhangItem(m_text, m_text->overhang(), Qt::AlignHCenter));
    column->addSpacing(50);

    auto* bar = new core::ui::LinearProgress(Qt::white, core::theme::whiteAt(77), this);
    bar->setFixedWidth(150);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    auto* loading = new QLabel(QStringLiteral("Chargement en cours..."), this);
    loading->setObjectName(QStringLiteral("splashLoading"));
    loading->setTextFormat(Qt::PlainText);
    loading->setFont(core::theme::font(core::theme::kRoboto, 14));
    loading->setStyleSheet(core::theme::sheet(QStringLiteral("color: rgba($white, 179);")));
    column->addWidget(loading, 0, Qt::AlignHCenter);
    column->addStretch(1);

    _logoAnimationController = new QVariantAnimation(this);
    _logoAnimationController->setDuration(2000);
    _logoAnimationController->setStartValue(0.0);
    _logoAnimationController->setEndValue(1.0);
    _logoAnimationController->setEasingCurve(logoCurve());
    connect(_logoAnimationController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_logo->setScale(v.toReal()); });

    _textAnimationController = new QVariantAnimation(this);
    _textAnimationController->setDuration(1000);
    _textAnimationController->setStartValue(0.0);
    _textAnimationController->setEndValue(1.0);
    _textAnimationController->setEasingCurve(QEasingCurve::OutBounce);
    connect(_textAnimationController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_text->setValue(v.toReal()); });

    _logoAnimationController->start();
    QTimer::singleShot(500, this, [this] { _textAnimationController->start(); });
    // A coarse timer may fire 5 % early; the login must not appear before the 4 seconds are out.
    QTimer::singleShot(core::ui::interval(core::ui::Interval::SplashDelay), Qt::PreciseTimer, this,
                       &SplashScreen::replaceByLogin);
}

void SplashScreen::replaceByLogin()
{
    if (auto* nav = core::ui::Navigator::of(this))
        nav->replace(new accounts::ConnexionPage);
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    // The splash's own typefaces are in; the others are registered once its first frame is out,
    // well before the login screen is built.
    if (!m_restOfFontsQueued) {
        m_restOfFontsQueued = true;
        QTimer::singleShot(0, this, [] { core::theme::registerFonts(); });
    }
    QPainter painter(this);
    painter.fillRect(rect(), core::theme::kMidnight);
}

} // namespace app
