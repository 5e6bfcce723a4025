#pragma once
// The counts of the trials of a side-by-side run, drawn by several workers at once and handed
// over in trial order, exactly as one thread drawing trial after trial from the seeded
// generators makes them.

#include <cstdint>
#include <functional>
#include <vector>

#include "parallel/run_options.h"

// The two generators' places in their streams while trials are drawn: their states, the number
// of values drawn from each since seeding, and the positions (the number of values drawn
// before) of the values that were drawn again, in order.
struct TDrawPlace {
  uint32_t state32 = 0;
  uint64_t state64 = 0;
  uint64_t drawn32 = 0, drawn64 = 0;
  std::vector<uint64_t> redrawn32, redrawn64;
};

// Draws N samples from each generator at the place, adds them to the counts (one per bin) and
// moves the place on. Whether a value is drawn again may depend on the value alone.
using TTrialSampler =
    std::function<void(int32_t N, TDrawPlace& place, uint32_t* counts32, uint32_t* counts64)>;

// One trial's counts, with the generators' states after the trial's draws.
struct TTrialCounts {
  int32_t trial;  // 1 ... T
  const uint32_t* counts32;
  const uint32_t* counts64;
  uint32_t state32;
  uint64_t state64;
};
using TTrialConsumer = std::function<void(const TTrialCounts& counts)>;

// Draws T trials of N samples into B bins from the seeded states on run.jobs workers and gives
// each trial's counts to consume, on the caller's thread and in trial order. An exception from
// consume ends the run there; Ctrl+C ends it with EInterrupted.
void DrawTrials(int32_t B, int32_t N, int32_t T, uint32_t seed32, uint64_t seed64,
                const TTrialSampler& sampler, const TRunOptions& run,
                const TTrialConsumer& consume);
