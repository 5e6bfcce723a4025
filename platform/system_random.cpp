/*
 * Defines the shared generator state, which stays 0 until seeded or set.
 */
#include "platform/system_random.h"

#include "platform/performance_counter.h"

uint32_t RandSeed = 0;

void Randomize() { RandSeed = static_cast<uint32_t>(PerformanceCounter()); }
