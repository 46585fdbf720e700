#pragma once

#include <QString>

namespace core::format {

// Character references decoded as HTML5 reads them in text: every named reference (with its ";",
// or without it for the legacy names such as "&eacute"), and decimal and hexadecimal numeric ones
// ("&#233;", "&#xE9;"). Nothing else is interpreted: "<b>" stays "<b>", so the result is plain text
// to be shown as plain text. An unknown name stays as it is.
QString decodeHtmlEntities(const QString& text);

} // namespace core::format
