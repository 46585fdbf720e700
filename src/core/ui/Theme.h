#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QPixmap>
#include <QString>

class QPainter;
class QWidget;

namespace core::theme {

inline const QString kMontserrat = QStringLiteral("Montserrat");
inline const QString kPoppins = QStringLiteral("Poppins");
inline const QString kPacifico = QStringLiteral("Pacifico");
inline const QString kRoboto = QStringLiteral("Roboto");
inline const QString kOpenSans = QStringLiteral("Open Sans");
inline const QString kPressStart = QStringLiteral("Press Start 2P");
inline const QString kMaterialIcons = QStringLiteral("Material Icons");
inline const QString kMaterialIconsOutlined = QStringLiteral("Material Icons Outlined");
// Holds the narrow no-break space (U+202F) alone: the bundled text faces lack it, and text that
// falls back on it keeps that character (a copied or extracted "1 500" still holds U+202F).
inline const QString kNarrowSpace = QStringLiteral("DejaVu Narrow Space");

// Registers the bundled typefaces. Safe to call more than once; returns false when one failed.
bool registerFonts();

// A font sized in logical pixels, as every screen of the program gives its sizes. Registers the
// bundled typeface of `family` first if need be.
QFont font(const QString& family, qreal pixelSize, int weight = QFont::Normal);

// A font field left at its default: QFont() already carries the application's family, so its
// family is never empty; only its resolve mask tells that nothing was set.
inline bool isUnset(const QFont& font)
{
    return font.resolveMask() == 0;
}

// The colours the pages share, named once. Material 3 roles of the deep purple scheme first, then
// the material palette tones the member and account pages paint with.
inline const QColor kPrimary = QColor(0xFF673AB7);
inline const QColor kOnSurface = QColor(0xFF1D1B20);
inline const QColor kOnSurfaceVariant = QColor(0xFF49454F);
inline const QColor kOutline = QColor(0xFF79747E);
inline const QColor kError = QColor(0xFFB3261E);
inline const QColor kSurfaceContainerLow = QColor(0xFFF7F2FA);
inline const QColor kSecondary = QColor(0xFF625B71);
// The fill of a disabled filled button: black at 12 %.
inline const QColor kDisabledFill = QColor(0, 0, 0, 31);

inline const QColor kRed = QColor(0xFFD32F2F);        // red 700: failures and deletions
inline const QColor kRedBright = QColor(0xFFF44336);  // red 500
inline const QColor kDanger = QColor(0xFFDC3545);     // the visitor pages' alert red
inline const QColor kGreen = QColor(0xFF4CAF50);      // green 500: success
inline const QColor kGreenDark = QColor(0xFF388E3C);  // green 700
inline const QColor kBlue = QColor(0xFF2196F3);       // blue 500: the member forms' accent
inline const QColor kBlueHover = QColor(0xFF1E88E5);  // blue 600
inline const QColor kBlueDark = QColor(0xFF1976D2);   // blue 700
inline const QColor kBlueDeep = QColor(0xFF0D47A1);   // blue 900
inline const QColor kBlueLight = QColor(0xFF90CAF9);  // blue 200
inline const QColor kBlueWash = QColor(0xFFE3F2FD);   // blue 50
inline const QColor kTeal = QColor(0xFF00796B);       // teal 700
inline const QColor kBlueAccent = QColor(0xFF448AFF); // blue A200
inline const QColor kRedAccent = QColor(0xFFFF5252);  // red A200
inline const QColor kAmber = QColor(0xFFFFC107);      // amber 500: the "add" buttons
inline const QColor kOrange = QColor(0xFFFF9800);     // orange 500: warnings
inline const QColor kPurpleDark = QColor(0xFF6A1B9A); // purple 800: the service summaries
inline const QColor kDeepPurple = QColor(0xFF673AB7); // deep purple 500: meetings, social cases, collections
inline const QColor kDeepPurple300 = QColor(0xFF9575CD);
inline const QColor kDeepPurple100 = QColor(0xFFD1C4E9);
inline const QColor kDeepPurple50 = QColor(0xFFEDE7F6);
inline const QColor kDeepPurple800 = QColor(0xFF4527A0);
inline const QColor kDeepOrangeAccent = QColor(0xFFFF6E40); // deep orange A200
inline const QColor kBlueGrey = QColor(0xFF607D8B);         // blue grey 500
inline const QColor kGrey300 = QColor(0xFFE0E0E0);
inline const QColor kGrey500 = QColor(0xFF9E9E9E);
inline const QColor kGrey600 = QColor(0xFF757575);
inline const QColor kGrey700 = QColor(0xFF616161);
inline const QColor kGrey400 = QColor(0xFFBDBDBD);
inline const QColor kGrey800 = QColor(0xFF424242);
inline const QColor kGrey900 = QColor(0xFF212121);
inline const QColor kBlue800 = QColor(0xFF1565C0);
inline const QColor kIndigo = QColor(0xFF3F51B5); // indigo 500: the youth registers and forms
inline const QColor kIndigo900 = QColor(0xFF1A237E);
inline const QColor kGreen800 = QColor(0xFF2E7D32);
inline const QColor kRed800 = QColor(0xFFC62828);
inline const QColor kCyan = QColor(0xFF00BCD4); // cyan 500
inline const QColor kTeal500 = QColor(0xFF009688);
inline const QColor kOrange700 = QColor(0xFFF57C00);
inline const QColor kPageGround = QColor(0xFFF0F2F5); // the light grey behind the cards of a page

// The roles the pages paint with whatever their family: each is one of the tones above, named
// once for what it says.
inline const QColor kSuccess = kGreen;         // a success message, a save that went through
inline const QColor kFailure = kRed;           // a failure message, a field in error
inline const QColor kDelete = kRed;            // the delete and clear buttons
inline const QColor kWarning = kOrange;        // a warning
inline const QColor kAddButton = kAmber;       // the "add" buttons
inline const QColor kFormAccent = kBlue;       // the member forms' accent
inline const QColor kDivider = kGrey300;       // dividers and the hairline borders of cards and fields
inline const QColor kSecondaryText = kGrey700; // captions, details and the empty-list messages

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
// The same icon in its outlined form.
QPixmap outlinedIconPixmap(const QString& name, int pixelSize, const QColor& color,
                           qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, int pixelSize, const QColor& color);

// The one keyboard-focus look of every button: a ring of the focus blue with a white line inside
// it (one of the two shows on any background), drawn over the control while it holds a focus that
// came from the keyboard (Tab, a shortcut), never after a click. applyApplicationTheme() puts it
// in place for the whole program and takes the style's own focus frame away from buttons.
inline const QColor kFocusRing = kBlue;
// The ring follows the control's shape: its corner radius (default: round for a tool button, 8
// otherwise) and, for a control that paints a shadow around its shape, the margins to leave out.
void setFocusRingShape(QWidget* control, qreal radius, const QMargins& inset = {});
// True while `control` holds the focus and it came from the keyboard.
bool hasKeyboardFocus(const QWidget* control);
void paintFocusRing(QPainter& painter, const QRectF& shape, qreal radius);

// The application palette and default font (material style, deep purple seed), and the focus ring.
void applyApplicationTheme();

} // namespace core::theme
