#include "core/backend/Diagnostics.h"

#include <cstdio>

namespace core {

void diag(const QString& line)
{
    // One write per line keeps lines whole when several threads print.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace core
