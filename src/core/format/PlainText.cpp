/*
 * Prepares text for display: plainToolTip keeps Qt from rendering a tooltip's content as markup,
 * and joined assembles a message without doubling the full stop between two parts.
 */
#include "core/format/PlainText.h"

#include <QTextDocument>

namespace core::format {

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QVariant plainToolTip(const QVariant& shown)
{
    // An invalid variant must stay invalid; through toString it would come back as a valid, empty
    // string.
    if (!shown.isValid())
        return shown;
    return plainToolTip(shown.toString());
}

QString joined(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString& part : parts) {
        QString next = part;
        // A part starting with ".." is left whole, so an ellipsis keeps its dots. "Error. "
        // followed by ". Réponse: " loses the trailing space and the second dot, giving "Error.
        // Réponse: ".
        if (next.startsWith(QLatin1Char('.')) && !next.startsWith(QStringLiteral(".."))) {
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1).isSpace())
                --end;
            const QChar last = end > 0 ? text.at(end - 1) : QChar();
            if (last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?') ||
                last == QChar(0x2026)) {
                text.truncate(end);
                next.remove(0, 1);
            }
        }
        text += next;
    }
    return text;
}

} // namespace core::format
