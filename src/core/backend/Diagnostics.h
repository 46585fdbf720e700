#pragma once

#include <QString>

namespace core {

// One diagnostic line on standard output, flushed at once. Callers never pass a password, a reset
// code, the access token, or the body of a login, sign-up or reset request.
void diag(const QString& line);

} // namespace core
