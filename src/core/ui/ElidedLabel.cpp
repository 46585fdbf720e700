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
    const int room = qMax(0, contentsRect().width() - 2 * margin());
    const QFontMetrics metrics(font());
    if (m_lines <= 1) {
        const QString shown = metrics.elidedText(m_full, Qt::ElideRight, room);
        if (shown != text())
            QLabel::setText(shown);
        return;
    }
    // Fill the lines word by word; the last one shown ends with an ellipsis when text is left.
    // Lines are measured as the label lays them out (fractional widths), so that none of them wraps
    // again into a line more than asked.
    const QFontMetricsF exact(font());
    const auto fits = [&](const QString& line) { return exact.horizontalAdvance(line) <= room; };
    QString shown;
    QString rest = m_full.simplified();
    for (int line = 0; line < m_lines && !rest.isEmpty(); ++line) {
        if (line == m_lines - 1 || fits(rest)) {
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
    if (shown != text())
        QLabel::setText(shown);
}

ElidedLabel* elidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

} // namespace core::ui
