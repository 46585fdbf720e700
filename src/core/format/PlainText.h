#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace core::format {

// Outside text for a tooltip: Qt takes a tooltip that looks like HTML for rich text, so such a text
// comes back escaped (and with its spaces and line breaks kept) so that it still shows literally.
// Any other text comes back as it is.
QString plainToolTip(const QString& text);

// The same for a model's tooltip role built from what the cell shows: nothing stays nothing.
QVariant plainToolTip(const QVariant& shown);

// A message made of parts in order (a page's lead, a problem's description or a transport's words,
// a tail such as ". Réponse: "): where a part begins with "." right after a part that already ends a
// sentence (".", "!", "?", "…"), that full stop is not doubled, so no message reads "JSON.. Réponse".
// Every page that joins outside words to its own goes through this.
QString joined(std::initializer_list<QString> parts);

} // namespace core::format
