/*
 * Draws a shadow as an image in three steps: a black rounded shape on a transparent ground, a blur
 * of its alpha, then the wanted colour laid through that alpha. render() sizes the image with
 * margin(), so a caller that places it must pass margin() the same blur and spread.
 */
#include "core/ui/Shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace core::ui {

namespace {

// Three box blurs approximate a gaussian; done on the alpha channel only.
void boxBlurAlpha(QImage& image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    // An empty image has no pixel for the edges to repeat.
    if (radius <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<int> line(size_t(qMax(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto alphaAt = [&](int i) -> int {
                // Past either end the edge pixel repeats, so each window holds 2 * radius + 1
                // values.
                i = qBound(0, i, inner - 1);
                const QRgb* px = horizontal ? reinterpret_cast<const QRgb*>(image.constScanLine(o)) + i
                                            : reinterpret_cast<const QRgb*>(image.constScanLine(i)) + o;
                return qAlpha(*px);
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += alphaAt(i);
            for (int i = 0; i < inner; ++i) {
                // The sum slides instead of being added up anew, so the cost per pixel doesn't
                // grow with the radius. With radius 1, alphas 0, 0, 255, 255 become 0, 85, 170,
                // 255.
                line[size_t(i)] = sum / (2 * radius + 1);
                sum += alphaAt(i + radius + 1) - alphaAt(i - radius);
            }
            // Written back only once the line is done: the sliding sum still subtracts unblurred
            // values behind it.
            for (int i = 0; i < inner; ++i) {
                QRgb* px = horizontal ? reinterpret_cast<QRgb*>(image.scanLine(o)) + i
                                      : reinterpret_cast<QRgb*>(image.scanLine(i)) + o;
                *px = qRgba(0, 0, 0, line[size_t(i)]);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

} // namespace

int ShadowImage::margin(qreal blurRadius, qreal spread)
{
    // Blur 8 with spread 1 gives 9 + 2 = 11, so a 40 x 20 shape gets a 62 x 42 image.
    return int(std::ceil(blurRadius + spread)) + 2;
}

QImage ShadowImage::render(QSize shape, qreal cornerRadius, qreal blurRadius, qreal spread,
                           const QColor& color)
{
    const int m = margin(blurRadius, spread);
    QImage alpha(shape + QSize(2 * m, 2 * m), QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    {
        // This painter ends with its block, before the blur works on the pixels directly.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(
            QRectF(m - spread, m - spread, shape.width() + 2 * spread, shape.height() + 2 * spread),
            cornerRadius + spread, cornerRadius + spread);
        painter.fillPath(path, Qt::black);
    }
    // A blur radius r is a gaussian of sigma r/2 (plus a half pixel); three boxes of width
    // about sigma * 1.1 approach it.
    const qreal sigma = blurRadius * 0.57735 + 0.5;
    // Blur 8 gives sigma 5.12, then 4.61, rounded to radius 5: boxes 11 pixels wide.
    boxBlurAlpha(alpha, qMax(0, int(std::lround(sigma * 0.9))));
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(0, 0, alpha);
    // SourceIn keeps the colour only as far as the mask below is opaque, so the colour's own alpha
    // multiplies the blurred one.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace core::ui
