/*
 * Combines seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
 */
#include "platform/performance_counter.h"

#include <ctime>

uint64_t PerformanceCounter() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}
