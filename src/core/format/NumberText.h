#pragma once

#include <QString>

namespace core::format {

// The shortest decimal text of a number: 12 and 12.0 give "12", 2.5 gives "2.5"; NaN and the
// infinities as JavaScript writes them.
QString numberText(double value);

} // namespace core::format
