/*
 * Gives the application its shared look: typefaces, icons drawn from icon fonts, the focus ring,
 * colour names in style sheets, and the palette. Fonts and icons both go through registerFiles,
 * whose table marks each file so that it is loaded once. The ring's state lives in dynamic
 * properties on each control: the application's event filter and the setters write them, and the
 * ring reads them when it follows its control or paints. applyApplicationTheme installs the style
 * and that filter, without which no ring comes up by itself. The caches and marks are plain
 * statics with no lock, so all this belongs on the GUI thread.
 */
#include "core/ui/Theme.h"
#include "core/ui/FocusRing.h"

#include "core/Bounds.h"
#include "core/ui/ControlKind.h"
#include "core/ui/FieldBox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QStyleOption>
#include <QTextEdit>
#include <QToolButton>

#include <iterator>

namespace core::theme {

namespace {

// One file of a family and whether it has been handed to Qt. The family is held by reference, so
// the string it is bound to must live as long as the table.
struct FontFile {
    const QString& family;
    const char* file;
    bool registered = false;
};

// Registering a typeface reads and parses the whole file: each family is registered when a font
// of it is first asked for, so that the first screen waits for its own two families only.
FontFile* fontFiles(qsizetype* count)
{
    // Static, because the marks must last between calls: registerFiles gets a pointer to this very
    // table and writes to it. A family has one row for each of its files, so a name may come up
    // several times.
    static FontFile files[] = {
        {kMontserrat, ":/assets/fonts/Montserrat-Regular.ttf"},
        {kMontserrat, ":/assets/fonts/Montserrat-Medium.ttf"},
        {kMontserrat, ":/assets/fonts/Montserrat-SemiBold.ttf"},
        {kMontserrat, ":/assets/fonts/Montserrat-Bold.ttf"},
        {kPoppins, ":/assets/fonts/Poppins-Regular.ttf"},
        {kPoppins, ":/assets/fonts/Poppins-Medium.ttf"},
        {kPoppins, ":/assets/fonts/Poppins-SemiBold.ttf"},
        {kPoppins, ":/assets/fonts/Poppins-Bold.ttf"},
        {kOpenSans, ":/assets/fonts/OpenSans-Regular.ttf"},
        {kOpenSans, ":/assets/fonts/OpenSans-Medium.ttf"},
        {kOpenSans, ":/assets/fonts/OpenSans-SemiBold.ttf"},
        {kOpenSans, ":/assets/fonts/OpenSans-Bold.ttf"},
        {kRoboto, ":/assets/fonts/Roboto-Regular.ttf"},
        {kRoboto, ":/assets/fonts/Roboto-Medium.ttf"},
        {kRoboto, ":/assets/fonts/Roboto-SemiBold.ttf"},
        {kRoboto, ":/assets/fonts/Roboto-Bold.ttf"},
        {kPacifico, ":/assets/fonts/Pacifico-Regular.ttf"},
        {kPressStart, ":/assets/fonts/PressStart2P-Regular.ttf"},
        {kMaterialIcons, ":/assets/fonts/MaterialIcons-Regular.ttf"},
        {kMaterialIconsOutlined, ":/assets/fonts/MaterialIconsOutlined-Regular.otf"},
        {kNarrowSpace, ":/assets/fonts/DejaVuNarrowSpace.ttf"},
    };
    *count = qsizetype(std::size(files));
    return files;
}

// Turns false at the first file that fails and stays so, which lets registerFonts report a failure
// met earlier by font().
bool allFontsOk = true;

// Registers the files of `family` (every family when it is null) not registered yet.
void registerFiles(const QString* family)
{
    qsizetype count = 0;
    FontFile* files = fontFiles(&count);
    for (qsizetype i = 0; i < count; ++i) {
        FontFile& f = files[i];
        if (f.registered || (family && f.family != *family))
            continue;
        // Marked before it is loaded, so that a file that fails is not tried again at each call.
        f.registered = true;
        // The resources are stored uncompressed: the typeface is read in place, with no copy.
        const QString path = QString::fromLatin1(f.file);
        const QResource resource(path);
        // The byte array only points at the resource's memory, which must stay in place as long as
        // the typeface is in use. A compressed resource cannot be read in place and goes by its
        // path, as does a missing one, which then fails there.
        const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())))
                           : QFontDatabase::addApplicationFont(path);
        // Qt answers -1 for a typeface it could not load.
        if (id < 0)
            allFontsOk = false;
    }
}

} // namespace

// Loads whatever font() has not loaded yet, on the first call only; later calls just return the
// result. False means that at least one file failed, here or in an earlier font().
bool registerFonts()
{
    static bool done = false;
    if (!done) {
        done = true;
        registerFiles(nullptr);
    }
    return allFontsOk;
}

QFont font(const QString& family, qreal pixelSize, int weight)
{
    static QSet<QString> ready;
    if (!ready.contains(family)) {
        // A family the table does not hold is remembered too: nothing is registered for it, and Qt
        // picks a typeface by its own matching.
        ready.insert(family);
        registerFiles(&family);
    }
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

namespace {

// Draws an icon by writing its name as text: the icon font joins the letters of a known name into
// one glyph. Each combination of family, name, size, colour and pixel ratio is drawn once, then
// served from the cache.
QPixmap iconInFamily(const QString& family, const QString& name, int pixelSize, const QColor& color,
                     qreal devicePixelRatio)
{
    // Icons are drawn often (every list row); the font shaping of a ligature is not free.
    static QHash<QString, QPixmap> cache;
    // Whatever changes the pixels must be in the key, or one icon would be served for another. The
    // colour goes in with its alpha: opaque white at size 60 and ratio 2 ends the key with
    // "|60|ffffffff|2".
    const QString key = family + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(pixelSize) +
                        QLatin1Char('|') + QString::number(color.rgba(), 16) + QLatin1Char('|') +
                        QString::number(devicePixelRatio);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Without its typeface registered, the name would be drawn as plain letters, and that picture
    // would stay in the cache.
    registerFonts();
    // The pixmap is sized in device pixels, rounded up so that nothing is cut: 15 at a ratio of
    // 1.25 is 18.75, so 19. Once the ratio is set the painter counts in logical pixels, which is
    // why the text's rectangle below uses pixelSize.
    const int side = qCeil(pixelSize * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f(family);
    f.setPixelSize(pixelSize);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    // Ended before the pixmap goes into the cache: copying one that is still being painted on
    // makes a full copy of its pixels.
    painter.end();
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap iconPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio)
{
    return iconInFamily(kMaterialIcons, name, pixelSize, color, devicePixelRatio);
}

QPixmap outlinedIconPixmap(const QString& name, int pixelSize, const QColor& color, qreal devicePixelRatio)
{
    return iconInFamily(kMaterialIconsOutlined, name, pixelSize, color, devicePixelRatio);
}

// Holds the icon at ratios 1 and 2, from which QIcon picks for the screen it is drawn on: a size
// of 24 gives pixmaps 24 and 48 pixels wide.
QIcon icon(const QString& name, int pixelSize, const QColor& color)
{
    QIcon result;
    result.addPixmap(iconPixmap(name, pixelSize, color, 1.0));
    result.addPixmap(iconPixmap(name, pixelSize, color, 2.0));
    return result;
}

namespace {

// Names of properties set on the control itself, so that the state goes away with it. The first
// tells how the focus last came and is not cleared when the focus leaves; the other two hold the
// shape given by setFocusRingShape.
const char* const kKeyboardFocus = "_taviroKeyboardFocus";
const char* const kRingRadius = "_taviroFocusRingRadius";
const char* const kRingInset = "_taviroFocusRingInset";

// A field a person types into, or one its picker fills, that draws nothing of its own to say it
// has the focus: not one of the kit's fields, which draw it on their outline or box, nor the line
// of a drop-down or a spin box, which their style frames. The ring says it, however the focus came:
// a field that takes the keys always shows it.
bool isRingedField(const QWidget* widget)
{
    if (!qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QPlainTextEdit*>(widget) &&
        !qobject_cast<const QTextEdit*>(widget))
        return false;
    const QWidget* holder = widget->parentWidget();
    // The line edit inside a drop-down or a spin box is its direct child, so the parent alone is
    // tested here; the loop below goes through all the ancestors.
    if (qobject_cast<const QComboBox*>(holder) || qobject_cast<const QAbstractSpinBox*>(holder))
        return false;
    for (const QWidget* up = holder; up; up = up->parentWidget())
        if (ui::isMarkedControl(up) || qobject_cast<const ui::FieldBox*>(up))
            return false;
    return true;
}

// A field whose text is light stands on a dark ground, from which the theme's highlight would hardly
// stand apart: there what it holds selected is drawn light, its text dark.
void keepSelectionSeen(QWidget* field)
{
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QPlainTextEdit*>(field) &&
        !qobject_cast<QTextEdit*>(field))
        return;
    QPalette pal = field->palette();
    const QColor text = pal.color(QPalette::Text);
    // Text of lightness 0.6 or less keeps the theme's highlight. The second test finds a field
    // already changed, as this runs each time a field takes the focus.
    if (text.lightnessF() <= 0.6 || pal.color(QPalette::Highlight) == text)
        return;
    pal.setColor(QPalette::Highlight, text);
    pal.setColor(QPalette::HighlightedText, kOnSurface);
    field->setPalette(pal);
}

// The ring: a band of `outer` with a thin line of `inner` inside it.
void paintRing(QPainter& painter, const QRectF& shape, qreal radius, const QColor& outer, const QColor& inner)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto ring = [&](qreal inset, qreal width, const QColor& colour) {
        const QRectF r = shape.adjusted(inset, inset, -inset, -inset);
        // A control smaller than the ring (a save button shrinking away for its progress ring) has
        // no room for it: nothing is drawn, rather than a ring turned inside out.
        if (r.width() <= 0 || r.height() <= 0)
            return;
        // The corner shrinks with the inset, so that both lines curve around the same centre: a
        // radius of 8 gives 6.5 and 4.25. It is held between 0 and half the shorter side, beyond
        // which there is no rounder shape.
        const qreal corner = core::bounded(0.0, radius - inset, qMin(r.width(), r.height()) / 2);
        painter.setPen(QPen(colour, width));
        painter.drawRoundedRect(r, corner, corner);
    };
    ring(1.5, 3, outer);
    ring(3.75, 1.5, inner);
    painter.restore();
}

// A field whose text is light stands on a coloured ground, which the ring's own colour may be: there
// the ring is drawn light, its inner line in the ring's colour.
bool standsOnDarkGround(const QWidget* control)
{
    // The same limit of 0.6 as in keepSelectionSeen, so that ring and selection turn light
    // together. A button does not count, whatever its text colour.
    return (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
            qobject_cast<const QTextEdit*>(control)) &&
           control->palette().color(QPalette::Text).lightnessF() > 0.6;
}

// The ring, laid over its control as a child that lets every mouse event through.
class FocusRing : public QWidget {
public:
    // The control is the parent, so the ring is destroyed with it and uses its coordinates. It
    // takes no focus, or Tab would stop on it, and has no ground of its own, so the control shows
    // through inside it.
    explicit FocusRing(QWidget* control) : QWidget(control)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Finds the ring among the direct children, or null when none has been made yet. The class has
    // no Q_OBJECT, hence dynamic_cast and not qobject_cast.
    static FocusRing* of(const QWidget* control)
    {
        for (QObject* child : control->children()) {
            if (auto* ring = dynamic_cast<FocusRing*>(child))
                return ring;
        }
        return nullptr;
    }

    // Brings the ring in line with its control's size and focus. The watcher calls it on each
    // event it handles, as no layout looks after the ring.
    void follow()
    {
        setGeometry(parentWidget()->rect());
        // A field shows its ring however it got the focus; a button does so only when the keyboard
        // brought it.
        setVisible(isRingedField(parentWidget()) ? parentWidget()->hasFocus()
                                                 : hasKeyboardFocus(parentWidget()));
        // Children added to the control since then would otherwise cover the ring.
        raise();
        // The colours or the shape may have changed while size and visibility did not, and then
        // nothing else would ask for a repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QWidget* control = parentWidget();
        // With no inset set, the property converts to margins of zero and the ring runs along the
        // control's edge.
        QRectF shape = QRectF(rect()).marginsRemoved(control->property(kRingInset).value<QMargins>());
        const QVariant radius = control->property(kRingRadius);
        // A radius set by setFocusRingShape wins, even 0 for square corners. Without one, a tool
        // button gets half its shorter side, so that one of 40 by 40 has a circle of radius 20,
        // and any other control gets 8.
        const qreal r = radius.isValid()                            ? radius.toReal()
                        : qobject_cast<const QToolButton*>(control) ? qMin(shape.width(), shape.height()) / 2
                                                                    : 8.0;
        QPainter painter(this);
        if (standsOnDarkGround(control))
            paintRing(painter, shape, r, Qt::white, kFocusRing);
        else
            paintRing(painter, shape, r, kFocusRing, Qt::white);
    }
};

// Where the focus came from decides: Tab and shortcuts show the ring, a click or a page taking the
// focus hides it, and a window coming back keeps what it had.
class FocusRingWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, it sees the events of every object, so those it has no use for
    // leave at the first switch. It returns false on all paths: the event still goes on to its
    // target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::Resize:
            break;
        default:
            return false;
        }
        // Done before the choice of control below, because fields that get no ring, such as the
        // line of a drop-down, need a readable selection too.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            keepSelectionSeen(static_cast<QWidget*>(watched));
        QWidget* control = qobject_cast<QAbstractButton*>(watched);
        if (!control && watched->isWidgetType() && isRingedField(static_cast<QWidget*>(watched)))
            control = static_cast<QWidget*>(watched);
        // Past this point `control` is a button or a ringed field.
        if (!control)
            return false;
        if (event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                control->setProperty(kKeyboardFocus, true);
                break;
            // The focus comes back from another window, a popup or a menu: the mark is left alone,
            // so a ring that was there before shows again.
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            // All other reasons, a click or a call to setFocus among them, count as not from the
            // keyboard.
            default:
                control->setProperty(kKeyboardFocus, false);
                break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            // Pressing a button that already has the focus brings no FocusIn, so the mark has to
            // be cleared here for the ring to go.
            control->setProperty(kKeyboardFocus, false);
        }
        FocusRing* ring = FocusRing::of(control);
        // A ring is made only when it is about to show, so controls never reached by the keyboard
        // carry no extra child. The other events just update a ring that exists.
        if (!ring && event->type() == QEvent::FocusIn &&
            (hasKeyboardFocus(control) || isRingedField(control)))
            ring = new FocusRing(control);
        // Qt moves the focus before it sends FocusIn or FocusOut, so hasFocus already gives the
        // new state here, though the control has not handled the event yet.
        if (ring)
            ring->follow();
        return false;
    }
};

// The style's own focus frame (a dark rectangle inside the button) gives way to the ring.
class FocusRingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Only buttons lose the frame; item views and other widgets keep theirs, as does a call
        // made with no widget.
        if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

// Stores the shape for the next time the ring is painted, without asking for a repaint. The inset
// moves the ring in from each side: a control of 48 by 48 with margins of 4 gets a ring around 40
// by 40.
void setFocusRingShape(QWidget* control, qreal radius, const QMargins& inset)
{
    control->setProperty(kRingRadius, radius);
    control->setProperty(kRingInset, QVariant::fromValue(inset));
}

// True while the control has the focus and got it by the keyboard. A control never marked has no
// such property, which reads as false.
bool hasKeyboardFocus(const QWidget* control)
{
    return control->hasFocus() && control->property(kKeyboardFocus).toBool();
}

// Unlike hasKeyboardFocus, this stays true after the focus has left, until a click or a focus from
// elsewhere clears the mark.
bool tookKeyboardFocus(const QWidget* control)
{
    return control->property(kKeyboardFocus).toBool();
}

// Writes the mark only: a ring already on screen changes at the next event the watcher handles for
// its control.
void setKeyboardFocusTaken(QWidget* control, bool fromKeyboard)
{
    control->setProperty(kKeyboardFocus, fromKeyboard);
}

// Marks the control as reached by the keyboard, and shows the ring at once on a button that has
// the focus. For any other control only the mark is set. Null is ignored.
void showFocusRing(QWidget* control)
{
    if (!control)
        return;
    control->setProperty(kKeyboardFocus, true);
    if (!qobject_cast<QAbstractButton*>(control) || !control->hasFocus())
        return;
    // Reuses the ring the watcher may have made, so that a control does not end up with two.
    FocusRing* ring = FocusRing::of(control);
    if (!ring)
        ring = new FocusRing(control);
    ring->follow();
}

// For controls that paint the ring themselves instead of carrying a FocusRing child. It stays
// within the outer 4.5 pixels of `shape`, in the colours used on a light ground.
void paintFocusRing(QPainter& painter, const QRectF& shape, qreal radius)
{
    paintRing(painter, shape, radius, kFocusRing, Qt::white);
}

namespace {

struct NamedColour {
    const char16_t* name;
    const QColor* colour;
};

// The colours a style sheet may name, by their names without the k.
const QHash<QString, QColor>& sheetColours()
{
    // Built at the first call and kept, as each role in each sheet is looked up here.
    static const QHash<QString, QColor> colours = [] {
        static const NamedColour named[] = {
            {u"primary", &kPrimary},
            {u"onSurface", &kOnSurface},
            {u"onSurfaceVariant", &kOnSurfaceVariant},
            {u"outline", &kOutline},
            {u"error", &kError},
            {u"surfaceContainerLow", &kSurfaceContainerLow},
            {u"secondary", &kSecondary},
            {u"disabledFill", &kDisabledFill},
            {u"red", &kRed},
            {u"redBright", &kRedBright},
            {u"danger", &kDanger},
            {u"green", &kGreen},
            {u"greenDark", &kGreenDark},
            {u"blue", &kBlue},
            {u"blueHover", &kBlueHover},
            {u"blueDark", &kBlueDark},
            {u"blueDeep", &kBlueDeep},
            {u"blueLight", &kBlueLight},
            {u"blueWash", &kBlueWash},
            {u"teal", &kTeal},
            {u"blueAccent", &kBlueAccent},
            {u"redAccent", &kRedAccent},
            {u"amber", &kAmber},
            {u"orange", &kOrange},
            {u"purpleDark", &kPurpleDark},
            {u"deepPurple", &kDeepPurple},
            {u"deepPurple300", &kDeepPurple300},
            {u"deepPurple100", &kDeepPurple100},
            {u"deepPurple50", &kDeepPurple50},
            {u"deepPurple800", &kDeepPurple800},
            {u"deepOrangeAccent", &kDeepOrangeAccent},
            {u"blueGrey", &kBlueGrey},
            {u"grey300", &kGrey300},
            {u"grey500", &kGrey500},
            {u"grey600", &kGrey600},
            {u"grey700", &kGrey700},
            {u"grey400", &kGrey400},
            {u"grey800", &kGrey800},
            {u"grey900", &kGrey900},
            {u"blue800", &kBlue800},
            {u"indigo", &kIndigo},
            {u"indigo900", &kIndigo900},
            {u"green800", &kGreen800},
            {u"red800", &kRed800},
            {u"cyan", &kCyan},
            {u"teal500", &kTeal500},
            {u"orange700", &kOrange700},
            {u"pageGround", &kPageGround},
            {u"red50", &kRed50},
            {u"red300", &kRed300},
            {u"red400", &kRed400},
            {u"red600", &kRed600},
            {u"red900", &kRed900},
            {u"pink", &kPink},
            {u"pink400", &kPink400},
            {u"pink700", &kPink700},
            {u"pink800", &kPink800},
            {u"purple", &kPurple},
            {u"purple50", &kPurple50},
            {u"purple100", &kPurple100},
            {u"purple300", &kPurple300},
            {u"purple600", &kPurple600},
            {u"purple700", &kPurple700},
            {u"deepPurple700", &kDeepPurple700},
            {u"indigo50", &kIndigo50},
            {u"indigo100", &kIndigo100},
            {u"indigo200", &kIndigo200},
            {u"indigo300", &kIndigo300},
            {u"indigo400", &kIndigo400},
            {u"indigo600", &kIndigo600},
            {u"indigo700", &kIndigo700},
            {u"indigo800", &kIndigo800},
            {u"blue100", &kBlue100},
            {u"blue300", &kBlue300},
            {u"blue400", &kBlue400},
            {u"lightBlue100", &kLightBlue100},
            {u"lightBlue400", &kLightBlue400},
            {u"lightBlue800", &kLightBlue800},
            {u"cyan300", &kCyan300},
            {u"cyan800", &kCyan800},
            {u"teal400", &kTeal400},
            {u"teal600", &kTeal600},
            {u"teal800", &kTeal800},
            {u"green50", &kGreen50},
            {u"green100", &kGreen100},
            {u"green300", &kGreen300},
            {u"green400", &kGreen400},
            {u"green600", &kGreen600},
            {u"lightGreen", &kLightGreen},
            {u"yellow", &kYellow},
            {u"amber200", &kAmber200},
            {u"amber300", &kAmber300},
            {u"amber600", &kAmber600},
            {u"amber700", &kAmber700},
            {u"amber800", &kAmber800},
            {u"orange400", &kOrange400},
            {u"orange600", &kOrange600},
            {u"orange800", &kOrange800},
            {u"brown400", &kBrown400},
            {u"brown800", &kBrown800},
            {u"grey50", &kGrey50},
            {u"grey100", &kGrey100},
            {u"grey200", &kGrey200},
            {u"blueGrey50", &kBlueGrey50},
            {u"blueGrey100", &kBlueGrey100},
            {u"blueGrey300", &kBlueGrey300},
            {u"blueGrey400", &kBlueGrey400},
            {u"blueGrey600", &kBlueGrey600},
            {u"blueGrey700", &kBlueGrey700},
            {u"blueGrey800", &kBlueGrey800},
            {u"pureRed", &kPureRed},
            {u"pureYellow", &kPureYellow},
            {u"surfaceContainer", &kSurfaceContainer},
            {u"shellAccent", &kShellAccent},
            {u"fieldFill", &kFieldFill},
            {u"lavender", &kLavender},
            {u"lavenderLight", &kLavenderLight},
            {u"paleGround", &kPaleGround},
            {u"charcoal", &kCharcoal},
            {u"navy", &kNavy},
            {u"brightBlue", &kBrightBlue},
            {u"midnight", &kMidnight},
            {u"splashGlow", &kSplashGlow},
            {u"loginNight", &kLoginNight},
            {u"loginDay", &kLoginDay},
            {u"loginBlue", &kLoginBlue},
            {u"visitorInk", &kVisitorInk},
            {u"visitorDark", &kVisitorDark},
            {u"visitorMuted", &kVisitorMuted},
            {u"visitorBorder", &kVisitorBorder},
            {u"visitorGround", &kVisitorGround},
            {u"visitorWash", &kVisitorWash},
            {u"visitorInfo", &kVisitorInfo},
            {u"visitorSuccess", &kVisitorSuccess},
            {u"seaGreen", &kSeaGreen},
            {u"dangerPressed", &kDangerPressed},
            {u"success", &kSuccess},
            {u"failure", &kFailure},
            {u"delete", &kDelete},
            {u"warning", &kWarning},
            {u"addButton", &kAddButton},
            {u"formAccent", &kFormAccent},
            {u"divider", &kDivider},
            {u"secondaryText", &kSecondaryText},
            {u"textHigh", &kTextHigh},
            {u"textMedium", &kTextMedium},
            {u"textDisabled", &kTextDisabled},
            {u"hairline", &kHairline},
        };
        QHash<QString, QColor> result;
        for (const NamedColour& c : named)
            result.insert(QString::fromUtf16(c.name), *c.colour);
        // These two come from Qt's own colours and have no row in the table above.
        result.insert(QStringLiteral("white"), QColor(Qt::white));
        result.insert(QStringLiteral("black"), QColor(Qt::black));
        return result;
    }();
    return colours;
}

} // namespace

// Replaces the colour names in a style sheet and copies the rest as it stands. "$white" becomes
// "#ffffff", and "rgba($black, 40)" becomes "rgba(0,0,0,40)".
QString sheet(const QString& text)
{
    // Groups 1 and 2 are the name and alpha of the rgba form, group 3 a name standing alone. A
    // name runs over all the letters, digits and underscores that follow, so "$grey300" is not
    // read as "$grey". The alpha must be whole digits: with "0.5" the rgba form does not match and
    // the name is replaced alone.
    static const QRegularExpression role(QStringLiteral(R"(rgba\(\$(\w+),\s*(\d+)\)|\$(\w+))"));
    QString result;
    result.reserve(text.size() + 16);
    qsizetype from = 0;
    for (auto it = role.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool translucent = m.hasCaptured(1);
        const QString name = translucent ? m.captured(1) : m.captured(3);
        const auto found = sheetColours().constFind(name);
        Q_ASSERT_X(found != sheetColours().constEnd(), "core::theme::sheet",
                   "a colour the theme does not name");
        // Where assertions are off, an unknown name stays in the text as written: `from` is not
        // moved, so the next piece copied takes it along.
        if (found == sheetColours().constEnd())
            continue;
        result += QStringView(text).mid(from, m.capturedStart() - from);
        const QColor& c = *found;
        if (translucent)
            result += QStringLiteral("rgba(%1,%2,%3,%4)")
                          .arg(c.red())
                          .arg(c.green())
                          .arg(c.blue())
                          .arg(m.captured(2));
        else
            result += c.name();
        // The next copy starts after the whole match, so the role itself does not appear again.
        from = m.capturedEnd();
    }
    // What follows the last role, or the whole text when there was none.
    result += QStringView(text).mid(from);
    return result;
}

// Sets the palette, the default font, the style and the focus watcher. It needs the QApplication
// to exist; a later call sets palette and font again but adds no second watcher.
void applyApplicationTheme()
{
    // Material 3 from the deep purple seed: the screens paint their own colours over this.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, argb(0xFFFEF7FF));
    palette.setColor(QPalette::WindowText, kOnSurface);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, kOnSurface);
    palette.setColor(QPalette::Button, kSurfaceContainer);
    palette.setColor(QPalette::ButtonText, kShellAccent);
    // The selection's roles, of every field's selected text and every list's chosen row: a field
    // draws no selection of its own, so that what it holds selected is plainly seen on its ground.
    palette.setColor(QPalette::Highlight, kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, kPrimary);
    QApplication::setPalette(palette);
    QApplication::setFont(font(kRoboto, 14));
    // The proxy gets the current style by name and makes its own instance of it, because setStyle
    // deletes the style it replaces. The test keeps a second call from wrapping the proxy in
    // another.
    if (!dynamic_cast<FocusRingStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusRingStyle(QApplication::style()->name()));
    static QObject* watcher = nullptr;
    if (!watcher) {
        // Owned by the application and installed once: a second filter would go through every
        // focus event again for nothing.
        watcher = new FocusRingWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace core::theme
