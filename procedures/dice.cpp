/*
 * Compares three fixed sets of dice counts with the counts fair dice should give, and prints the
 * sets side by side with their chi-square results. All three tests share one expected table and
 * overwrite the same degrees of freedom, while each keeps its chi-square and probability in locals
 * for the closing lines.
 */
#include "procedures/dice.h"

#include <array>
#include <cstdint>

#include "platform/format.h"
#include "procedures/shared_results.h"
#include "stats/chisquare.h"

namespace {

constexpr int32_t kSums = 11;  // the sums 2 to 12

using TDiceTable = std::array<int32_t, kSums>;
// Ways to throw each sum out of 36, times 4 for 144 throws: 7 has six ways, so 24. The three sets
// below also add up to 144.
constexpr TDiceTable kExpected = {4, 8, 12, 16, 20, 24, 20, 16, 12, 8, 4};
constexpr TDiceTable kObserved = {2, 4, 10, 12, 22, 29, 21, 15, 14, 9, 6};
// The sum 12 alone adds (13 - 4)^2 / 4 = 20.25 to the chi-square of 29.49.
constexpr TDiceTable kLargeValues = {4, 10, 10, 13, 20, 18, 18, 11, 13, 14, 13};
constexpr TDiceTable kLowValues = {3, 7, 11, 15, 19, 24, 21, 17, 13, 9, 5};

bExtArray ToArray(const TDiceTable& table) { return bExtArray(table.begin(), table.end()); }

}  // namespace

void TolvaExample(const TLineSink& out) {
  const bExtArray expected = ToArray(kExpected);
  const bExtArray observed = ToArray(kObserved);
  const bExtArray large = ToArray(kLargeValues);
  const bExtArray low = ToArray(kLowValues);
  Extended chiObserved, probObserved, chiHigh, probHigh, chiLow, probLow;
  // Eleven bins with 0 constraints give ten degrees of freedom in each call, so the single line
  // printed for DF fits all three.
  ChsOneArr(observed, expected, kSums, 0, ResultDF, chiObserved, probObserved);
  ChsOneArr(large, expected, kSums, 0, ResultDF, chiHigh, probHigh);
  ChsOneArr(low, expected, kSums, 0, ResultDF, chiLow, probLow);

  out("");
  out(" Expected    Observed    Large Values  Low Values");
  out("                            Test           Test");
  // The arrays count from 0, so row i shows the sum i + 2.
  for (int32_t i = 0; i < kSums; ++i)
    out(Format("%2.0f %15.0f %15.0f %15.0f   ", {expected[i], observed[i], large[i], low[i]}));
  out("");
  out(Format("DF=%.0f", {ResultDF}));
  out("Probability = Chance that drawing 11 samples from the expected distribution would have a "
      "Chi-Sq value >= the observed Chi-Sq.");
  out(Format(" Chi-squared Observed:%7.4f, Probability %7.4f", {chiObserved, probObserved}));
  out(Format(" Chi-squared Too High Demo: %7.4f, Probability %7.4f", {chiHigh, probHigh}));
  out(Format(" Chi-squared Too Low Demo: %7.4f, Probability %7.4f", {chiLow, probLow}));
}
