#include "core/ui/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPalette>

namespace core::theme {

bool registerFonts()
{
    static bool done = false;
    static bool ok = true;
    if (done)
        return ok;
    done = true;
    static const char* const files[] = {
        ":/assets/fonts/Montserrat-Regular.ttf",    ":/assets/fonts/Montserrat-Medium.ttf",
        ":/assets/fonts/Montserrat-SemiBold.ttf",   ":/assets/fonts/Montserrat-Bold.ttf",
        ":/assets/fonts/Poppins-Regular.ttf",       ":/assets/fonts/Poppins-Medium.ttf",
        ":/assets/fonts/Poppins-SemiBold.ttf",      ":/assets/fonts/Poppins-Bold.ttf",
        ":/assets/fonts/OpenSans-Regular.ttf",      ":/assets/fonts/OpenSans-Medium.ttf",
        ":/assets/fonts/OpenSans-SemiBold.ttf",     ":/assets/fonts/OpenSans-Bold.ttf",
        ":/assets/fonts/Roboto-Regular.ttf",        ":/assets/fonts/Roboto-Medium.ttf",
        ":/assets/fonts/Roboto-SemiBold.ttf",       ":/assets/fonts/Roboto-Bold.ttf",
        ":/assets/fonts/Pacifico-Regular.ttf",      ":/assets/fonts/PressStart2P-Regular.ttf",
        ":/assets/fonts/MaterialIcons-Regular.ttf",
    };
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            ok = false;
    }
    return ok;
}

QFont font(const QString& family, qreal pixelSize, int weight)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QPixmap iconPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio)
{
    // Icons are drawn often (every list row); the font shaping of a ligature is not free.
    static QHash<QString, QPixmap> cache;
    const QString key = name + QLatin1Char('|') + QString::number(pixelSize) + QLatin1Char('|') +
                        QString::number(color.rgba(), 16) + QLatin1Char('|') +
                        QString::number(devicePixelRatio);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    registerFonts();
    const int side = qCeil(pixelSize * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f(kMaterialIcons);
    f.setPixelSize(pixelSize);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    painter.end();
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon icon(const QString& name, int pixelSize, const QColor& color)
{
    QIcon result;
    result.addPixmap(iconPixmap(name, pixelSize, color, 1.0));
    result.addPixmap(iconPixmap(name, pixelSize, color, 2.0));
    return result;
}

void applyApplicationTheme()
{
    registerFonts();
    // Material 3 from the deep purple seed: the screens paint their own colours over this.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, argb(0xFFFEF7FF));
    palette.setColor(QPalette::WindowText, kOnSurface);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, kOnSurface);
    palette.setColor(QPalette::Button, argb(0xFFF3EDF7));
    palette.setColor(QPalette::ButtonText, argb(0xFF65558F));
    palette.setColor(QPalette::Highlight, kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, kPrimary);
    QApplication::setPalette(palette);
    QApplication::setFont(font(kRoboto, 14));
}

} // namespace core::theme
