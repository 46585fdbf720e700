#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPixmap>
#include <QPushButton>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <random>
#include <vector>

namespace accounts {

// Pictures of the login screen that must come out the same each time (the screen catalogue) hold
// its motion still: the dots take their places from fixed seeds and stay there, and the moving
// colour and the light sweeps stay where they start. Takes effect for backdrops built after it.
void holdLoginMotionStill(bool still);

// One drifting dot of the login background, with its own random source.
struct Particle {
    std::mt19937 random;
    QColor color;
    qreal radius = 0;
    qreal x = 0; // fractions of the layer's width and height
    qreal y = 0;
    qreal speed = 0; // fraction of the height per frame
};

// The animated gradient and the particles behind the login screen. The gradient is rendered into
// a cached pixmap and redone only when its moving colour actually changes (a few times a second);
// a frame then costs a blit and thirty circles.
class LoginBackdrop {
public:
    static constexpr int kParticleCount = 30;
    static constexpr int kColourCycleMs = 10000;
    static constexpr int kGradientStepMs = 500;

    LoginBackdrop();

    // The moving colour at `elapsedMs`: 0xFF0D3B87 to 0xFF3F81D6 in 10 s and back in 10 s.
    static QColor animatedColour(qint64 elapsedMs);

    // Moves every particle one frame; returns the old and new spots to redraw.
    QRegion advance(const QSize& layer);
    // True when the gradient pixmap changed for this time (colourChangeArea() needs a redraw).
    bool setTime(qint64 elapsedMs, const QSize& layer, qreal devicePixelRatio);
    // The part of the layer a change of the moving colour repaints.
    static QRegion colourChangeArea(const QSize& layer);

    void paint(QPainter& painter, const QRegion& dirty) const;
    void paintGradientOnly(QPainter& painter, const QRectF& target, const QPointF& layerOffset) const;
    const std::vector<Particle>& particles() const { return m_particles; }

private:
    std::vector<Particle> m_particles;
    QPixmap m_gradient;
    QColor m_gradientColour;
    QSize m_layer;
};

// The product title painted in white with a yellow light sweep across its own pixels.
class SweepTitle : public QWidget {
    Q_OBJECT
public:
    SweepTitle(const QString& text, const QFont& font, QWidget* parent = nullptr);
    void setPhase(qreal v); // 0..1
    void setTitleFont(const QFont& font);
    void setAlignment(Qt::Alignment alignment);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLinearGradient gradient(qreal phase) const;

    QString m_text;
    QFont m_font;
    qreal m_phase = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QImage m_look;  // the white text, drawn again only when it changes
    QRect m_inked;  // where m_look has text
    QImage m_frame; // the text under the sweep, reused from frame to frame
};

// The white login button with its elevation, its label (or a progress ring) and its light sweep.
class SweepButton : public QPushButton {
    Q_OBJECT
public:
    explicit SweepButton(QWidget* parent = nullptr);
    void setPhase(qreal v);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect buttonRect() const;
    QLinearGradient gradient(qreal phase) const;
    qreal m_phase = 0;
    bool m_busy = false;
    QWidget* m_spinner = nullptr;
    // The white shape and its label, drawn again only when one of what they show changes.
    QImage m_look;
    bool m_lookEnabled = false;
    QString m_lookLabel;
    QFont m_lookFont;
    QImage m_frame;
};

// The frosted-glass login card: the blurred background shows through (a soft gradient: the dots
// vanish under a blur of sigma 20), a white veil, a thin border and a deep shadow.
class FrostedCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 30;

    FrostedCard(const LoginBackdrop* backdrop, QWidget* layerWidget, QWidget* parent = nullptr);
    // The card's shadow (black 15 %, offset 0,20, blur 40) is painted by the layer beneath it,
    // since a widget cannot paint outside itself.
    void paintShadow(QPainter& painter, const QRect& cardInLayer);
    // The part of `card` its paint covers whole, `margin` pixels within its rounded outline.
    static QRegion inside(const QRect& card, int margin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LoginBackdrop* m_backdrop;
    QWidget* m_layer;
};

} // namespace accounts
