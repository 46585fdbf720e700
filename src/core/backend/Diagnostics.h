#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core {

// One diagnostic line on standard output, flushed at once. Callers never pass a password, a reset
// code, the access token, or the body of a login, sign-up or reset request.
void diag(const QString& line);

// The same for a line that ends with outside bytes, such as a reply's body: `head`, then `outside`
// as written by escapedForLog, on one line.
void diag(const QString& head, QByteArrayView outside);

// Outside bytes made safe for one line of a terminal or a log: UTF-8 text stays as it is; control
// characters become \n, \r, \t or \xNN (C1 controls \u0080 to \u009F), and bytes that are not UTF-8
// become \xNN.
QByteArray escapedForLog(QByteArrayView outside);

} // namespace core
