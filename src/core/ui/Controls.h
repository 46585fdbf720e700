#pragma once

// Small building blocks every page family uses: plain-text labels, link and round icon buttons, and
// the scrolling body that centres a card.

#include "core/ui/Theme.h"
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace core::ui {

// "rgba(r,g,b,a)" for a style sheet.
QString cssColour(const QColor& colour);

// A label that shows its text as it is, never as markup: text from the backend, a file or the
// user may hold "<".
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
// The same, with its font and colour (on a transparent background).
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// A flat link-like button: coloured text and a hand cursor. Washed: a little padding and a light wash
// of the colour on hover; Bare: the text alone.
enum class LinkLook { Washed, Bare };
QPushButton* linkButton(const QString& text, const QFont& font, const QColor& color,
                        QWidget* parent = nullptr, LinkLook look = LinkLook::Washed);

// A filled button with a 20 px icon before its text (Poppins 14 medium), a little darker on hover.
struct IconTextLook {
    QColor background;
    QColor foreground = Qt::white; // the text and the icon
    int radius = 10;
    QString padding = QStringLiteral("0 20px"); // as a style sheet writes it
    int minimumHeight = 0;
    bool greyWhenDisabled = true; // the material grey of a disabled button
};
QPushButton* iconTextButton(const QString& text, const QString& icon, const IconTextLook& look,
                            QWidget* parent);

// A round 40 px icon button that shows a light wash on hover.
QToolButton* roundIconButton(const QString& icon, const QColor& colour, const QString& tip, QWidget* parent);
// The same button without a style sheet of its own, for places whose parent's sheet styles it.
QToolButton* unstyledRoundIconButton(const QString& icon, const QColor& colour, const QString& tip,
                                     QWidget* parent);

// The width a line edit needs to show `text` whole beside its action buttons, its style sheet
// giving `sidePadding` of padding and border on each side.
int lineEditWidthFor(const QLineEdit* field, const QString& text, int sidePadding);

// The empty state of a list page, centred: an icon, the message (named "emptyMessage", wrapped) and,
// when given, the action under it.
struct EmptyStateLook {
    QString icon;
    int iconSize = 80;
    QColor iconColor = theme::kGrey400;
    int iconGap = 16; // between the icon and the message
    QFont font;
    QColor textColor;
    int actionGap = 20; // between the message and the action
};
QWidget* emptyStateView(const EmptyStateLook& look, const QString& text, QWidget* action, QWidget* parent,
                        QLabel** message = nullptr);

// A thin scroll bar without arrows.
QString thinScrollBarStyle();
// A scroll area whose frame and content let the ground behind them show.
QString transparentScrollAreaStyle();
// Text in `colour`, opaque (its alpha is left out): a label's style sheet.
QString textColourStyle(const QColor& colour);

// The body of a form page: a scroll area with `padding` around its content, `card` centred in it
// and at most `maxWidth` wide (the card itself adds its shadow margin).
QScrollArea* centredScrollBody(QWidget* card, int maxWidth, const QMargins& padding, QWidget* parent);

// A frameless scroll area on a transparent ground with the thin scroll bar, that scrolls up and
// down only and sizes its widget to its width.
QScrollArea* transparentScrollArea(const QString& objectName, QWidget* parent);

// Puts a page's floating action button at its lower right corner, 16 px in, at least 56 px high,
// clear of the window's snackbars.
void placeFloatingButton(QWidget* button, const QWidget* page);

// A header band's outline: square at the top, its lower corners rounded with `radius`.
QPainterPath bottomRoundedPath(const QRectF& rect, qreal radius);

} // namespace core::ui
