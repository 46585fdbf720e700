#include "core/format/DateText.h"

namespace core::format {

QString frenchDate(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString wireDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace core::format
