#pragma once

// How a card shows a value that may be long (a comment, a description): on as many lines as it
// needs, broken between words, and inside a word only when the word alone is wider than the line,
// so that an unbroken word (a reference, an address) never runs past the card's edge.

#include <QLabel>
#include <QTextOption>

class QFont;
class QPainter;

namespace core::ui {

// The wrapping of every card value.
QTextOption cardValueWrap(Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// The height `text` takes in `font` on lines `width` wide, wrapped as a card value.
int wrappedTextHeight(const QFont& font, const QString& text, int width);
// Draws `text` in the painter's font and pen inside `rect`, wrapped as a card value; gives the rect
// it used.
QRect drawWrappedText(QPainter& painter, const QRect& rect, const QString& text,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A plain-text label wrapped as a card value: its height follows its width, and it can be made as
// narrow as its parent needs (a word wider than the line breaks where the line ends).
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width and height the frame, padding and margin take around the text.
    QSize chrome() const;
};

// A WrappingLabel with its font and colour, on a transparent background (as plainLabel).
WrappingLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color,
                             QWidget* parent = nullptr);

// A text from outside shown on a card (a title, a name, a value, a total), in its font and colour on
// a transparent background. However long a word it holds, it never makes the card wider than its
// list: with `lines` 0 it takes as many lines as it needs, a word longer than the line broken where
// the line ends (a WrappingLabel); otherwise it takes at most `lines` lines, broken the same way, the
// last ending with "…" when some is left out (an ElidedLabel).
QLabel* cardText(const QString& text, const QFont& font, const QColor& color, int lines = 0,
                 QWidget* parent = nullptr);

} // namespace core::ui
