#include "core/ui/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>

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

namespace {

const char* const kKeyboardFocus = "_taviroKeyboardFocus";
const char* const kRingRadius = "_taviroFocusRingRadius";
const char* const kRingInset = "_taviroFocusRingInset";

// The ring, laid over its control as a child that lets every mouse event through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    static FocusRing* of(const QWidget* control)
    {
        for (QObject* child : control->children()) {
            if (auto* ring = dynamic_cast<FocusRing*>(child))
                return ring;
        }
        return nullptr;
    }

    void follow()
    {
        setGeometry(parentWidget()->rect());
        setVisible(hasKeyboardFocus(parentWidget()));
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QWidget* control = parentWidget();
        QRectF shape = QRectF(rect()).marginsRemoved(control->property(kRingInset).value<QMargins>());
        const QVariant radius = control->property(kRingRadius);
        const qreal r = radius.isValid()                            ? radius.toReal()
                        : qobject_cast<const QToolButton*>(control) ? qMin(shape.width(), shape.height()) / 2
                                                                    : 8.0;
        QPainter painter(this);
        paintFocusRing(painter, shape, r);
    }
};

// Where the focus came from decides: Tab and shortcuts show the ring, a click or a page taking the
// focus hides it, and a window coming back keeps what it had.
class FocusRingWatcher : public QObject {
public:
    using QObject::QObject;

protected:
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
        auto* control = qobject_cast<QAbstractButton*>(watched);
        if (!control)
            return false;
        if (event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                control->setProperty(kKeyboardFocus, true);
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            default:
                control->setProperty(kKeyboardFocus, false);
                break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            control->setProperty(kKeyboardFocus, false);
        }
        FocusRing* ring = FocusRing::of(control);
        if (!ring && event->type() == QEvent::FocusIn && hasKeyboardFocus(control))
            ring = new FocusRing(control);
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
        if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

void setFocusRingShape(QWidget* control, qreal radius, const QMargins& inset)
{
    control->setProperty(kRingRadius, radius);
    control->setProperty(kRingInset, QVariant::fromValue(inset));
}

bool hasKeyboardFocus(const QWidget* control)
{
    return control->hasFocus() && control->property(kKeyboardFocus).toBool();
}

void paintFocusRing(QPainter& painter, const QRectF& shape, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto ring = [&](qreal inset, qreal width, const QColor& colour) {
        const QRectF r = shape.adjusted(inset, inset, -inset, -inset);
        const qreal corner = qBound(0.0, radius - inset, qMin(r.width(), r.height()) / 2);
        painter.setPen(QPen(colour, width));
        painter.drawRoundedRect(r, corner, corner);
    };
    ring(1.5, 3, kFocusRing);
    ring(3.75, 1.5, Qt::white);
    painter.restore();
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
    if (!dynamic_cast<FocusRingStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusRingStyle(QApplication::style()->name()));
    static QObject* watcher = nullptr;
    if (!watcher) {
        watcher = new FocusRingWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace core::theme
