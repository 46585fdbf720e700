#pragma once

namespace catalogue {

// From now on the wall clock reads `secondsSinceEpoch`, whoever asks: the pages, the stand-in and
// the libraries beneath them. Timers keep running on the monotonic clock.
void fixWallClock(long long secondsSinceEpoch);

} // namespace catalogue
