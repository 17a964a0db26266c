// Sleeping for a number of seconds, for the benchmark programs that pace
// themselves without GLFW's help.
#pragma once

#include <time.h>

// Sleeps s seconds (nothing for s <= 0); a signal may end it early.
inline void SleepSeconds(double s) {
    if (s <= 0) return;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(s);
    ts.tv_nsec = static_cast<long>((s - static_cast<double>(ts.tv_sec)) * 1e9);
    nanosleep(&ts, nullptr);
}
