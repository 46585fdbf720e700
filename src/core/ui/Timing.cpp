#include "core/ui/Timing.h"

#include <array>
#include <cstddef>

namespace core::ui {

namespace {

std::array<int, 3>& intervals()
{
    static std::array<int, 3> values{
        4000,  // SplashDelay
        500,   // SearchDebounce
        20000, // BalanceTimeout
    };
    return values;
}

int& slot(Interval which)
{
    return intervals()[static_cast<std::size_t>(which)];
}

} // namespace

int interval(Interval which)
{
    return slot(which);
}

ScopedInterval::ScopedInterval(Interval which, int milliseconds) : m_which(which), m_previous(slot(which))
{
    slot(which) = milliseconds;
}

ScopedInterval::~ScopedInterval()
{
    slot(m_which) = m_previous;
}

} // namespace core::ui
