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

// The other tones of the material palette the pages paint with.
inline const QColor kRed50 = QColor(0xFFFFEBEE);
inline const QColor kRed300 = QColor(0xFFE57373);
inline const QColor kRed400 = QColor(0xFFEF5350);
inline const QColor kRed600 = QColor(0xFFE53935);
inline const QColor kRed900 = QColor(0xFFB71C1C);
inline const QColor kPink = QColor(0xFFE91E63); // pink 500
inline const QColor kPink400 = QColor(0xFFEC407A);
inline const QColor kPink700 = QColor(0xFFC2185B);
inline const QColor kPink800 = QColor(0xFFAD1457);
inline const QColor kPurple = QColor(0xFF9C27B0); // purple 500
inline const QColor kPurple50 = QColor(0xFFF3E5F5);
inline const QColor kPurple100 = QColor(0xFFE1BEE7);
inline const QColor kPurple300 = QColor(0xFFBA68C8);
inline const QColor kPurple600 = QColor(0xFF8E24AA);
inline const QColor kPurple700 = QColor(0xFF7B1FA2);
inline const QColor kDeepPurple700 = QColor(0xFF512DA8);
inline const QColor kIndigo50 = QColor(0xFFE8EAF6);
inline const QColor kIndigo100 = QColor(0xFFC5CAE9);
inline const QColor kIndigo200 = QColor(0xFF9FA8DA);
inline const QColor kIndigo300 = QColor(0xFF7986CB);
inline const QColor kIndigo400 = QColor(0xFF5C6BC0);
inline const QColor kIndigo600 = QColor(0xFF3949AB);
inline const QColor kIndigo700 = QColor(0xFF303F9F);
inline const QColor kIndigo800 = QColor(0xFF283593);
inline const QColor kBlue100 = QColor(0xFFBBDEFB);
inline const QColor kBlue300 = QColor(0xFF64B5F6);
inline const QColor kBlue400 = QColor(0xFF42A5F5);
inline const QColor kLightBlue100 = QColor(0xFFB3E5FC);
inline const QColor kLightBlue400 = QColor(0xFF29B6F6);
inline const QColor kLightBlue800 = QColor(0xFF0277BD);
inline const QColor kCyan300 = QColor(0xFF4DD0E1);
inline const QColor kCyan800 = QColor(0xFF00838F);
inline const QColor kTeal400 = QColor(0xFF26A69A);
inline const QColor kTeal600 = QColor(0xFF00897B);
inline const QColor kTeal800 = QColor(0xFF00695C);
inline const QColor kGreen50 = QColor(0xFFE8F5E9);
inline const QColor kGreen100 = QColor(0xFFC8E6C9);
inline const QColor kGreen300 = QColor(0xFF81C784);
inline const QColor kGreen400 = QColor(0xFF66BB6A);
inline const QColor kGreen600 = QColor(0xFF43A047);
inline const QColor kLightGreen = QColor(0xFF8BC34A); // light green 500
inline const QColor kYellow = QColor(0xFFFFEB3B);     // yellow 500
inline const QColor kAmber200 = QColor(0xFFFFE082);
inline const QColor kAmber300 = QColor(0xFFFFD54F);
inline const QColor kAmber600 = QColor(0xFFFFB300);
inline const QColor kAmber700 = QColor(0xFFFFA000);
inline const QColor kAmber800 = QColor(0xFFFF8F00);
inline const QColor kOrange400 = QColor(0xFFFFA726);
inline const QColor kOrange600 = QColor(0xFFFB8C00);
inline const QColor kOrange800 = QColor(0xFFEF6C00);
inline const QColor kBrown400 = QColor(0xFF8D6E63);
inline const QColor kBrown800 = QColor(0xFF4E342E);
inline const QColor kGrey50 = QColor(0xFFFAFAFA);
inline const QColor kGrey100 = QColor(0xFFF5F5F5);
inline const QColor kGrey200 = QColor(0xFFEEEEEE);
inline const QColor kBlueGrey50 = QColor(0xFFECEFF1);
inline const QColor kBlueGrey100 = QColor(0xFFCFD8DC);
inline const QColor kBlueGrey300 = QColor(0xFF90A4AE);
inline const QColor kBlueGrey400 = QColor(0xFF78909C);
inline const QColor kBlueGrey600 = QColor(0xFF546E7A);
inline const QColor kBlueGrey700 = QColor(0xFF455A64);
inline const QColor kBlueGrey800 = QColor(0xFF37474F);
inline const QColor kPureRed = QColor(0xFFFF0000);    // the cell list's failure icon and its delete buttons
inline const QColor kPureYellow = QColor(0xFFFFFF00); // the youth dashboard's highlights

// The colours of one family or one screen, outside the material palette.
inline const QColor kSurfaceContainer = QColor(0xFFF3EDF7); // the buttons of the application palette
inline const QColor kShellAccent = QColor(0xFF65558F);      // the shells' bars and the dashboard's purple
inline const QColor kFieldFill = QColor(0xFFF3F6FA);        // the fill of the registers' fields
inline const QColor kLavender = QColor(0xFFF3F0F8);         // the light purple grounds of the meeting lists
inline const QColor kLavenderLight = QColor(0xFFF3F0FA);
inline const QColor kPaleGround = QColor(0xFFF5F7FB); // the blue-grey ground of the finance lists
inline const QColor kCharcoal = QColor(0xFF323232);   // the plain text of the gift list
inline const QColor kNavy = QColor(0xFF1E3A8A);       // the church entry's title and frame
inline const QColor kBrightBlue = QColor(0xFF3B82F6); // the church entry's button
inline const QColor kMidnight = QColor(0xFF2C3E50);   // the splash screen's ground
inline const QColor kSplashGlow = QColor(0xFF4A90E2); // the splash screen's glow
inline const QColor kLoginNight = QColor(0xFF0D3B87); // the login background's gradient, one end
inline const QColor kLoginDay = QColor(0xFF3F81D6);   // its other end
inline const QColor kLoginBlue = QColor(0xFF1F58B8);  // the middle of the login layers
// The visitor pages' own scheme.
inline const QColor kVisitorInk = QColor(0xFF212529);
inline const QColor kVisitorDark = QColor(0xFF343A40);
inline const QColor kVisitorMuted = QColor(0xFF6C757D);
inline const QColor kVisitorBorder = QColor(0xFFCED4DA);
inline const QColor kVisitorGround = QColor(0xFFF8F9FA);
inline const QColor kVisitorWash = QColor(0xFFE0F2F7);
inline const QColor kVisitorInfo = QColor(0xFF17A2B8);
inline const QColor kVisitorSuccess = QColor(0xFF28A745);
inline const QColor kSeaGreen = QColor(0xFF4DA197);      // the visitor entry's save button while disabled
inline const QColor kDangerPressed = QColor(0xFFC82333); // kDanger under the pointer
// The grid of a report that chooses none of its own.
inline const QColor kReportGrid = QColor(255, 224, 224, 224);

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
// The entry an open choice list has highlighted, the one the keys or the pointer are on: set off
// plainly from the list's white ground, and its text from it.
inline const QColor kChoiceHighlight = kBlueDark;
inline const QColor kOnChoiceHighlight = QColor(Qt::white);

// White and black at an alpha of 0 to 255: the washes, scrims, shadows and hairlines laid over
// another colour.
inline QColor whiteAt(int alpha)
{
    return QColor(255, 255, 255, alpha);
}
inline QColor blackAt(int alpha)
{
    return QColor(0, 0, 0, alpha);
}
// `color` at an alpha of 0 to 255.
inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}
// The material emphasis of dark text and lines on a light ground.
inline const QColor kTextHigh = blackAt(0xDE);     // 87 %: body text
inline const QColor kTextMedium = blackAt(0x8A);   // 54 %: secondary text and icons
inline const QColor kTextDisabled = blackAt(0x61); // 38 %
inline const QColor kHairline = blackAt(0x1F);     // 12 %: the line under a table row

// A style sheet (or a rich text's style attribute) whose colours are written as roles: "$name"
// for a colour of this theme by its name without the k ("$grey200", "$onSurface", "$white",
// "$black"), "rgba($name, alpha)" for it at an alpha of 0 to 255. Every other character is kept.
QString sheet(const QString& text);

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
// Whether the focus `control` took last came from the keyboard, held or not any more.
bool tookKeyboardFocus(const QWidget* control);
// The focus given back to `control` (as a window coming back gives it) wears the ring when
// `fromKeyboard`: a control drawn anew in the place of one that had the focus by the keys takes it
// on as that one had it.
void setKeyboardFocusTaken(QWidget* control, bool fromKeyboard);
void paintFocusRing(QPainter& painter, const QRectF& shape, qreal radius);

// The application palette and default font (material style, deep purple seed), and the focus ring.
void applyApplicationTheme();

} // namespace core::theme
