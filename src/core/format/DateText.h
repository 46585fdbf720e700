#pragma once

#include <QDate>
#include <QString>

namespace core::format {

// A day as the French screens and reports show it: "05/03/2024".
QString frenchDate(const QDate& day);

// A day as requests send it and date fields hold it: "2024-03-05".
QString wireDate(const QDate& day);

} // namespace core::format
