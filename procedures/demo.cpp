/*
 * Bins 2000 exponential deviates, tests the counts against the exponential law and prints both.
 * Each run resets the seed first, so it repeats the same draws. The test's results land in shared
 * variables, which the closing lines print.
 */
#include "procedures/demo.h"

#include "platform/format.h"
#include "platform/fp_errors.h"
#include "procedures/shared_results.h"
#include "rng/subtractive.h"
#include "stats/chisquare.h"

namespace {

constexpr int32_t kDemoSeed = -15;
constexpr int kDraws = 2000;
constexpr int32_t kBins = 10;
constexpr Extended kExpectedFactor = 600;  // 3 * 2000 / 10
constexpr Extended kExponentFactor = -3;
constexpr Extended kBinCentre = 0.5L;
// With -1, ten bins give ten degrees of freedom; the expected counts are not scaled to the
// observed total.
constexpr int32_t kConstraints = -1;

int32_t demoSeed = 0;

}  // namespace

void ChiSquaredDemo(const TLineSink& out) {
  demoSeed = kDemoSeed;
  TExt10Array observed, expected;
  for (int i = 1; i <= kBins; ++i) observed[i] = 0;
  for (int n = 0; n < kDraws; ++n) {
    const Extended deviate = ExponentialDeviate(demoSeed);
    // Bins are 0.3 wide and count from 1: 0.65 gives trunc(2.17) + 1 = 3.
    const int64_t bin = CheckedTrunc((deviate * 10) / 3) + 1;
    // Deviates of 3 or more have no bin and are dropped.
    if (bin <= kBins) observed[static_cast<int>(bin)] += 1;
  }
  // The density at the bin's centre stands for the whole bin: bin 1 gives 600 * exp(-0.15), about
  // 516.
  for (int i = 1; i <= kBins; ++i)
    expected[i] = kExpectedFactor * CheckedExp(((i - kBinCentre) * kExponentFactor) / 10);
  CHSONE(observed, expected, kBins, kConstraints, ResultDF, ResultChiSq, ResultProb);

  out("Expected      Observed");
  for (int i = 1; i <= kBins; ++i) out(Format("%6.0f        %6.0f", {expected[i], observed[i]}));
  out("");
  out(Format("DF=%.0f", {ResultDF}));
  out("Probability = Chance that true Chi-Sq is greater than observed");
  out(Format("Chi-squared: %10.4f", {ResultChiSq}));
  out(Format("Probability: %10.4f", {ResultProb}));
}
