// The rate meter behind the update and render rates the debug overlay and
// the credits show: calls per second from the host clock's millisecond
// stamps of one call and the next, and a running average of it.
#pragma once

#include "host/app.h"

// Called once per update (or render), with the clock read once: when it
// has moved on since lastMillis, rate becomes 1000 / the milliseconds
// between; smoothed moves a tenth of the way to rate (integer arithmetic);
// lastMillis becomes now.
inline void MeasureRate(int &lastMillis, int &rate, int &smoothed) {
    constexpr int kMillisPerSecond = 1000;
    // Weight of the old value in the running average (of 10).
    constexpr int kSmoothingOld = 9;
    constexpr int kSmoothingTotal = 10;
    const int now = bb_app_Millisecs();
    const int elapsed = bb_app_MillisecsSince(now, lastMillis);
    if (elapsed > 0) rate = kMillisPerSecond / elapsed;
    smoothed = (smoothed * kSmoothingOld + rate) / kSmoothingTotal;
    lastMillis = now;
}
