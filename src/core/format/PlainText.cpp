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
    if (!shown.isValid())
        return shown;
    return plainToolTip(shown.toString());
}

} // namespace core::format
