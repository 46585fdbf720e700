// The catalogue's calendar stands still: pages and the stand-in's demo data date themselves from
// today, so two catalogues taken on different days would differ everywhere a date shows. The
// program and the libraries it loads read the wall clock through these three C functions; defined
// here, in the executable, they are the ones every caller finds. The monotonic clock, which timers
// and waits run on, is left as it is.

#include "catalogue/FixedClock.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long long> g_fixedSeconds{0}; // 0: the real wall clock

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace

namespace catalogue {

void fixWallClock(long long secondsSinceEpoch)
{
    g_fixedSeconds = secondsSinceEpoch;
}

} // namespace catalogue

extern "C" {

int clock_gettime(clockid_t clock, struct timespec* when) noexcept
{
    const long long fixed = g_fixedSeconds;
    if (fixed != 0 && isWallClock(clock)) {
        when->tv_sec = time_t(fixed);
        when->tv_nsec = 0;
        return 0;
    }
    return int(syscall(SYS_clock_gettime, clock, when));
}

int gettimeofday(struct timeval* when, void* zone) noexcept
{
    struct timespec now {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    when->tv_sec = now.tv_sec;
    when->tv_usec = suseconds_t(now.tv_nsec / 1000);
    if (zone)
        *static_cast<struct timezone*>(zone) = {};
    return 0;
}

time_t time(time_t* out) noexcept
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}

} // extern "C"
