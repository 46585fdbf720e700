#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace core::theme {

inline const QString kMontserrat = QStringLiteral("Montserrat");
inline const QString kPoppins = QStringLiteral("Poppins");
inline const QString kPacifico = QStringLiteral("Pacifico");
inline const QString kRoboto = QStringLiteral("Roboto");
inline const QString kOpenSans = QStringLiteral("Open Sans");
inline const QString kPressStart = QStringLiteral("Press Start 2P");
inline const QString kMaterialIcons = QStringLiteral("Material Icons");

// Registers the bundled typefaces. Safe to call more than once; returns false when one failed.
bool registerFonts();

// A font sized in logical pixels, as every screen of the program gives its sizes.
QFont font(const QString& family, qreal pixelSize, int weight = QFont::Normal);

// A font field left at its default: QFont() already carries the application's family, so its
// family is never empty; only its resolve mask tells that nothing was set.
inline bool isUnset(const QFont& font)
{
    return font.resolveMask() == 0;
}

// 0xAARRGGBB as the screens write their colours.
inline QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}
inline QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// An icon of the Material Icons font, drawn from its ligature name ("error_outline").
QPixmap iconPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, int pixelSize, const QColor& color);

// The application palette and default font (material style, deep purple seed).
void applyApplicationTheme();

} // namespace core::theme
