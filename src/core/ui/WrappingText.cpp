#include "core/ui/WrappingText.h"

#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace core::ui {

namespace {

// Line breaks as the painter reads them.
QString wrappedLines(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return lines;
}

// The height of `text` when it is sure to take one line: it holds no line break, nothing the font
// lacks (another font could make the line taller) and no script that shaping rearranges, and even with
// each character as wide as the font's widest (and a pixel more, for rounding and kerning) it fits
// `width`. Its line is then as high as the font, as the layout below would find, without shaping it.
std::optional<int> oneLineHeight(const QFont& font, const QString& text, int width)
{
    if (text.isEmpty() || font.letterSpacing() != 0 || font.wordSpacing() != 0)
        return std::nullopt;
    const QFontMetricsF metrics(font);
    if (qreal(text.size()) * (metrics.maxWidth() + 1) > qMax(1, width))
        return std::nullopt;
    const QRawFont face = QRawFont::fromFont(font);
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control || c.isSurrogate() ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return std::nullopt;
        const QChar::Script script = c.script();
        if (script != QChar::Script_Common && script != QChar::Script_Inherited &&
            script != QChar::Script_Latin)
            return std::nullopt;
        if (!face.supportsCharacter(c))
            return std::nullopt;
    }
    return int(std::ceil(metrics.ascent() + metrics.descent()));
}

} // namespace

QTextOption cardValueWrap(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int wrappedTextHeight(const QFont& font, const QString& text, int width)
{
    if (const std::optional<int> line = oneLineHeight(font, text, width))
        return *line;
    // Laid out as the painter lays out text in a rectangle, so that the height measured is the
    // height drawn: each line starts on a whole pixel, one leading apart.
    QTextLayout layout(wrappedLines(text), font);
    layout.setTextOption(cardValueWrap());
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(qMax<qreal>(0, height)));
}

QRect drawWrappedText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment)
{
    const QTextOption option = cardValueWrap(alignment);
    const QString lines = wrappedLines(text);
    const QRect used = painter.boundingRect(QRectF(rect), lines, option).toAlignedRect();
    if (!(alignment & Qt::AlignJustify)) {
        painter.drawText(QRectF(rect), lines, option);
        return used;
    }
    // Justified, a line is spread at its blanks only. A line without one (a word alone before a
    // longer one, or a piece of a word longer than the line) keeps its letters together, at the left.
    QTextLayout layout(lines, painter.font(), painter.device());
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(painter.font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, rect.width()));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QString piece = lines.mid(line.textStart(), line.textLength()).trimmed();
        if (piece.contains(QLatin1Char(' ')) || piece.contains(QChar::Nbsp)) {
            line.draw(&painter, rect.topLeft());
            continue;
        }
        painter.drawText(QRectF(rect.left(), rect.top() + line.y(), rect.width(), line.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
    }
    return used;
}

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

QSize WrappingLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + 2 * margin(), margins.top() + margins.bottom() + 2 * margin()};
}

int WrappingLabel::heightForWidth(int width) const
{
    const QSize around = chrome();
    return wrappedTextHeight(font(), text(), width - around.width()) + around.height();
}

QSize WrappingLabel::sizeHint() const
{
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const
{
    // A long word does not widen the label: it breaks where the line ends.
    const int narrowest = 8 * fontMetrics().averageCharWidth() + chrome().width();
    const int width = qMin(QLabel::minimumSizeHint().width(), narrowest);
    return {width, heightForWidth(width)};
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(option.palette.color(foregroundRole()));
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    drawWrappedText(painter, room, text(), QStyle::visualAlignment(layoutDirection(), alignment()));
}

WrappingLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new WrappingLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

QLabel* cardText(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
{
    if (lines <= 0)
        return wrappingLabel(text, font, color, parent);
    auto* label = new ElidedLabel(text, lines, parent);
    // As high as the lines it shows: the card does not grow to fill what holds it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

} // namespace core::ui
