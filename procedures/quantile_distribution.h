#pragma once
// The quantile distribution test: T trials of N values over each generator's whole range,
// counted into B bins of equal width.

#include <cstdint>

#include "platform/line_sink.h"
#include "procedures/seeding.h"
#include "procedures/side_by_side.h"

// Runs the test with B bins; the observer, when given, is told each trial's results; the trials
// are drawn on run.jobs workers.
void QuantilesTest(int32_t B, int32_t N, int32_t T, const TSeeds& seeds, const TLineSink& out,
                   const TTrialObserver& observer = {}, const TRunOptions& run = {});

// The bin widths of a run with B bins.
struct TQuantileBins {
  explicit TQuantileBins(int32_t B);
  int32_t B;
  int32_t w32;  // 2147483647 div B
  int64_t w64;  // 9223372036854775807 div B
};

// The sampling loop of one trial (the two count arrays are distinct, and distinct from the
// place): N values from each generator at the place counted into counts[0 .. B-1].
// A draw that falls in the top slice above B equal bins is drawn again from the same
// generator until it lands in one of them; the place records its position.
void SampleQuantiles(const TQuantileBins& bins, int32_t N, TDrawPlace& place,
                     uint32_t* __restrict counts32, uint32_t* __restrict counts64);
