#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace core {

// Ordered name/value pairs: the order is the order on the wire.
using Fields = QList<QPair<QString, QString>>;

// application/x-www-form-urlencoded, UTF-8: keeps A-Z a-z 0-9 - . _ ~, a blank becomes "+",
// everything else %XX with upper-case hex.
QByteArray formEncode(const QString& value);

// A URI component, UTF-8: keeps A-Z a-z 0-9 - _ . ! ~ * ' ( ), a blank becomes "%20",
// everything else %XX with upper-case hex.
QByteArray uriComponentEncode(const QString& value);

// "a=1&b=2" with every name and value form-encoded, in the order given.
QByteArray formBody(const Fields& fields);

// The length of the well-formed UTF-8 sequence starting at `at` (2 to 4 bytes: no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when there is none.
qsizetype utf8SequenceLength(QByteArrayView text, qsizetype at);

} // namespace core
