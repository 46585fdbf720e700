/*
 * Keeps the program's wait lengths in one table that interval() reads and a ScopedInterval
 * overwrites for its lifetime, and builds the shared easing curve.
 */
#include "core/ui/Timing.h"

#include <QPointF>

#include <array>
#include <cstddef>

namespace core::ui {

namespace {

std::array<int, 6>& intervals()
{
    // Indexed by the value of Interval, so the entries must keep the order of the enum.
    static std::array<int, 6> values{
        4000,  // SplashDelay
        500,   // SearchDebounce
        20000, // BalanceTimeout
        150,   // PressScale
        1000,  // SkeletonFade
        300,   // BusySwap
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

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Scopes nest when they end in reverse order: 500 replaced by 10, then by 5, returns to 10 and
// then to 500.
ScopedInterval::ScopedInterval(Interval which, int milliseconds) : m_which(which), m_previous(slot(which))
{
    slot(which) = milliseconds;
}

ScopedInterval::~ScopedInterval()
{
    slot(m_which) = m_previous;
}

} // namespace core::ui
