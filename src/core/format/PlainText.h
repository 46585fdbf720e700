#pragma once

#include <QString>
#include <QVariant>

namespace core::format {

// Outside text for a tooltip: Qt takes a tooltip that looks like HTML for rich text, so such a text
// comes back escaped (and with its spaces and line breaks kept) so that it still shows literally.
// Any other text comes back as it is.
QString plainToolTip(const QString& text);

// The same for a model's tooltip role built from what the cell shows: nothing stays nothing.
QVariant plainToolTip(const QVariant& shown);

} // namespace core::format
