/*
 * Turns the bin counts of T trials into chi-square results and output lines. RunSideBySide seeds
 * the global generator states and passes them to DrawTrials, whose callback tests both sides of a
 * trial, adds to the sums, tells the observer and writes the detail. The global Result variables
 * carry the statistics from the tests to WriteDetail, so the tests must come first.
 */
#include "procedures/side_by_side.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/system_random.h"
#include "procedures/shared_results.h"
#include "rng/lcg64.h"
#include "stats/chisquare.h"

namespace {

constexpr int32_t kDetailedTrials = 10;
constexpr char k32BitResult[] = "32 bit Chi-squared: %10.4f,    Probability %10.4f";
constexpr char k64BitMean[] = "64 bit Chi-Squared  %10.4f,  Probability %10.4f";
constexpr char kProbabilityExplanation[] =
    "Probability = Chance that drawing %d samples from the expected distribution would have a "
    "Chi-Sq value >= the observed Chi-Sq.";

// Adds up unrounded results, so the means are rounded to four decimals only when printed.
struct TSums {
  Extended chiSq32 = 0, prob32 = 0, chiSq64 = 0, prob64 = 0;
};

void WriteDetail(int32_t t, int32_t N, const TSideBySideLayout& layout, const bExtArray& expected32,
                 const bExtArray& observed32, const bExtArray& expected64,
                 const bExtArray& observed64, const TLineSink& out) {
  out("");
  out(Format("Trial # %d (%.0n randon samples}", {t, static_cast<Extended>(N)}));
  for (const std::string& line : layout.detailHeader) out(line);
  for (size_t j = 0; j < observed32.size(); ++j)
    out(Format("%7.0f  %7.0f      %7.0f %7.0f",
               {expected32[j], observed32[j], expected64[j], observed64[j]}));
  out("");
  out(Format("DF=%.0f", {ResultDF}));
  // N goes in as an integer for %d and prints as 100000, while %.0n in the heading prints 100,000.
  out(Format(kProbabilityExplanation, {N}));
  out(Format(k32BitResult, {ResultChiSq, ResultProb}));
  out(Format(layout.detail64Format, {ResultChiSq64, ResultProb64}));
}

void WriteMeans(int32_t N, int32_t T, const TSums& sums, const TLineSink& out) {
  const Extended trials = T;
  out("");
  out(Format("Mean values for %d trials with %.0n samples per trial",
             {T, static_cast<Extended>(N)}));
  out(Format(k32BitResult, {sums.chiSq32 / trials, sums.prob32 / trials}));
  out(Format(k64BitMean, {sums.chiSq64 / trials, sums.prob64 / trials}));
}

}  // namespace

void RunSideBySide(int32_t B, int32_t N, int32_t T, const TSeeds& seeds,
                   const TSideBySideLayout& layout, const TTrialSampler& sampler,
                   const TLineSink& out, const TTrialObserver& observer,
                   const TRunOptions& run) {
  TSums sums;
  SeedGenerators(seeds);
  bExtArray observed32(B), expected32(B), observed64(B), expected64(B);
  // The integer division comes before the conversion: N = 15 and B = 10 give 1, not 1.5, and N
  // below B gives 0.
  const Extended expected = static_cast<Extended>(N / B);
  DrawTrials(B, N, T, RandSeed, Lcg64State, sampler, run, [&](const TTrialCounts& trial) {
    // The states are stored before the tests, so an error thrown by a test leaves both generators
    // just after this trial's draws.
    RandSeed = trial.state32;
    Lcg64State = trial.state64;
    std::fill(expected32.begin(), expected32.end(), expected);
    std::fill(expected64.begin(), expected64.end(), expected);
    std::copy(trial.counts32, trial.counts32 + B, observed32.begin());
    std::copy(trial.counts64, trial.counts64 + B, observed64.begin());
    ChsOneArr(observed32, expected32, B, 0, ResultDF, ResultChiSq, ResultProb);
    // Both calls write ResultDF, with the same B, so one variable serves both sides.
    ChsOneArr(observed64, expected64, B, 0, ResultDF, ResultChiSq64, ResultProb64);
    sums.chiSq32 += ResultChiSq;
    sums.prob32 += ResultProb;
    sums.chiSq64 += ResultChiSq64;
    sums.prob64 += ResultProb64;
    const int32_t t = trial.trial;
    // Called for trials beyond the tenth too, and before the trial's detail lines are written.
    if (observer) observer({t, ResultChiSq, ResultProb, ResultChiSq64, ResultProb64});
    if (t <= kDetailedTrials)
      WriteDetail(t, N, layout, expected32, observed32, expected64, observed64, out);
  });
  WriteMeans(N, T, sums, out);
}
