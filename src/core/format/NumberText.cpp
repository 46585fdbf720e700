#include "core/format/NumberText.h"

#include <QLocale>

#include <cmath>

namespace core::format {

QString numberText(double value)
{
    // Beyond 2^63 a whole number no longer fits the integer form.
    constexpr double int64Limit = 9223372036854775808.0;
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    if (value == std::trunc(value) && std::fabs(value) < int64Limit)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace core::format
