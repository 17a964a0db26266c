// The CPU time of the whole process (every thread, user and system), for
// the benchmark programs that report their own CPU use.
#pragma once

#include <sys/resource.h>

// Seconds of CPU the process has used since it started.
inline double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
