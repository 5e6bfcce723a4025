#pragma once
// The high-resolution performance counter.

#include <cstdint>

// A raw, monotonic 64-bit count (nanoseconds) that changes between calls and between runs.
uint64_t PerformanceCounter();
