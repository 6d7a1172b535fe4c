#pragma once
// Processor time of the whole process, every thread together (a renderer's
// own drawing threads too). On a shared machine a frame's wall time grows
// with everyone else's load; the processor time it takes grows much less, so
// the benchmarks report both.
#include <time.h>

namespace bench_cpu {

inline double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

}  // namespace bench_cpu
