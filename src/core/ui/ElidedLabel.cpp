#include "core/ui/ElidedLabel.h"

#include "core/ui/Controls.h"

#include <QEvent>
#include <QFontMetrics>

namespace core::ui {

ElidedLabel::ElidedLabel(const QString& text, int lines, QWidget* parent)
    : QLabel(parent), m_full(text), m_lines(qMax(1, lines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(m_lines > 1);
    setSizePolicy(QSizePolicy::Ignored, m_lines > 1 ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    setAccessibleName(text);
    QLabel::setText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(text);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // Another font (or a style sheet's) measures the text anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    // The room the label draws its text in: inside its frame, padding and margin.
    const QString shown =
        elidedLines(font(), m_full, qMax(0, contentsRect().width() - 2 * margin()), m_lines);
    if (shown != text())
        QLabel::setText(shown);
}

QString elidedLines(const QFont& font, const QString& text, int width, int lines)
{
    const int room = qMax(0, width);
    const QFontMetrics metrics(font);
    if (lines <= 1)
        return metrics.elidedText(text, Qt::ElideRight, room);
    // Fill the lines word by word; the last one shown ends with an ellipsis when text is left.
    // Lines are measured as a label lays them out (fractional widths), so that none of them wraps
    // again into a line more than asked.
    const QFontMetricsF exact(font);
    const auto fits = [&](const QString& line) { return exact.horizontalAdvance(line) <= room; };
    QString shown;
    QString rest = text.simplified();
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        if (line == lines - 1 || fits(rest)) {
            QString last = metrics.elidedText(rest, Qt::ElideRight, room);
            while (last.size() > 1 && !fits(last))
                last = metrics.elidedText(rest, Qt::ElideRight, int(exact.horizontalAdvance(last)) - 1);
            shown += (shown.isEmpty() ? QString() : QStringLiteral("\n")) + last;
            rest.clear();
            break;
        }
        int cut = int(rest.size());
        while (cut > 0 && !fits(rest.left(cut))) {
            const qsizetype space = rest.lastIndexOf(u' ', cut - 1);
            cut = space > 0 ? int(space) : cut - 1;
        }
        cut = qMax(1, cut);
        shown += (shown.isEmpty() ? QString() : QStringLiteral("\n")) + rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return shown;
}

ElidedLabel* elidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

} // namespace core::ui
