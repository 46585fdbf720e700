#include "core/ui/ElidedLabel.h"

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

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const QFontMetrics metrics(font());
    if (m_lines <= 1) {
        QLabel::setText(metrics.elidedText(m_full, Qt::ElideRight, width()));
        return;
    }
    // Fill the lines word by word; the last one shown ends with an ellipsis when text is left.
    QString shown;
    QString rest = m_full.simplified();
    for (int line = 0; line < m_lines && !rest.isEmpty(); ++line) {
        if (line == m_lines - 1 || metrics.horizontalAdvance(rest) <= width()) {
            shown += (shown.isEmpty() ? QString() : QStringLiteral("\n")) +
                     metrics.elidedText(rest, Qt::ElideRight, width());
            rest.clear();
            break;
        }
        int cut = rest.size();
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width())
            cut = rest.lastIndexOf(u' ', cut - 1) > 0 ? rest.lastIndexOf(u' ', cut - 1) : cut - 1;
        cut = qMax(1, cut);
        shown += (shown.isEmpty() ? QString() : QStringLiteral("\n")) + rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    if (shown != text())
        QLabel::setText(shown);
}

} // namespace core::ui
