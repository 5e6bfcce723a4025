#pragma once
// The single-digit distribution test: T trials of N decimal digits from each generator.

#include <cstdint>

#include "platform/line_sink.h"
#include "procedures/seeding.h"
#include "procedures/side_by_side.h"

// Draws one digit per sample from each generator in turn into ten bins per trial.
// The observer, when given, is told each trial's results; the trials are drawn on run.jobs
// workers.
void DigitsTest(int32_t N, int32_t T, const TSeeds& seeds, const TLineSink& out,
                const TTrialObserver& observer = {}, const TRunOptions& run = {});

// The sampling loop of one trial (the two count arrays are distinct, and distinct from the
// place): N digits from each generator at the place counted into counts[0 .. 9].
void SampleDigits(int32_t N, TDrawPlace& place, uint32_t* __restrict counts32,
                  uint32_t* __restrict counts64);
