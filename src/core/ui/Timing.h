#pragma once

#include <QEasingCurve>

namespace core::ui {

// The program's waits that a person notices: named here so that a test can shorten one for the
// length of a scope instead of sitting it out.
enum class Interval {
    SplashDelay,    // the splash screen stays this long before the login takes its place (4 s)
    SearchDebounce, // a search waits this long after the last keystroke before it asks (500 ms)
    BalanceTimeout, // each request of the general balance gives up after this long, reply included (20 s)
    PressScale, // a button that shrinks while its action runs takes this long to shrink or grow back (150 ms)
    SkeletonFade, // a loading skeleton fades in over this long (1 s)
    BusySwap, // a busy indicator and the button it stands in for trade places, scaling, over this long (300
              // ms)
};

// The length of `which` in milliseconds: the program's own, unless a ScopedInterval replaces it.
int interval(Interval which);

// The ease-out curve of the program's motion: quick at first, settling gently at the end.
QEasingCurve easeOut();

// Replaces one interval while it lives; the one it replaced comes back at the end of the scope.
// Timers read the interval when they are set, so install it before the page is built.
class ScopedInterval {
public:
    ScopedInterval(Interval which, int milliseconds);
    ~ScopedInterval();
    ScopedInterval(const ScopedInterval&) = delete;
    ScopedInterval& operator=(const ScopedInterval&) = delete;

private:
    Interval m_which;
    int m_previous;
};

} // namespace core::ui
