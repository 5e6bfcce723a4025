#pragma once
// The frame shared by the digit and quantile tests: both generators side by side over T trials
// of N samples into B bins, one chi-square test per generator and trial, the first ten trials
// printed in detail and the means of the statistics and probabilities at the end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "parallel/run_options.h"
#include "platform/extended.h"
#include "platform/line_sink.h"
#include "procedures/seeding.h"
#include "procedures/trial_draws.h"

// Told the results of each trial as soon as they are known, in trial order (charts, exports).
struct TTrialResults {
  int32_t trial;  // 1 ... T
  Extended chiSq32, prob32, chiSq64, prob64;
};
using TTrialObserver = std::function<void(const TTrialResults& results)>;

// What differs between the two tests' output.
struct TSideBySideLayout {
  std::vector<std::string> detailHeader;  // the column heading lines of a trial's detail
  const char* detail64Format;             // the 64-bit result line of a trial's detail
};

// Seeds both generators, runs the trials and writes the lines. ResultDF, ResultChiSq,
// ResultProb, ResultChiSq64 and ResultProb64 hold the last trial's results afterwards, and the
// generators the states after the last trial's draws. The trials' counts are drawn on
// run.jobs workers; everything else (the chi-square tests, their warnings and errors, the
// observer, the lines) happens on the caller's thread in trial order, as in a run on one.
void RunSideBySide(int32_t B, int32_t N, int32_t T, const TSeeds& seeds,
                   const TSideBySideLayout& layout, const TTrialSampler& sampler,
                   const TLineSink& out, const TTrialObserver& observer = {},
                   const TRunOptions& run = {});
