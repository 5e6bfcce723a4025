/*
 * Runs the digit test with given seeds, collects its output in a TPageLines and checks layout,
 * counts, repeatability, errors and observer calls. Up to ten trials print a block of kBlock lines
 * each and four lines of means follow, so the tests find a line by arithmetic on its index. The
 * shared Result variables are read after a run, when they hold the last trial's values.
 */
#include "procedures/digit_distribution.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "platform/fp_errors.h"
#include "platform/message_recorder.h"
#include "platform/system_random.h"
#include "procedures/generator_test_checks.h"
#include "procedures/page_lines.h"
#include "procedures/shared_results.h"

namespace {

constexpr int kBlock = 20;  // detail lines per trial
const TSeeds kSeeds{12345u, 678910u};

TEST(DigitsTest, LineCountsForFewAndManyTrials) {
  for (const int T : {1, 10, 25}) {
    TPageLines page;
    DigitsTest(200, T, kSeeds, page.Sink());
    // Only the first ten trials are printed in detail: 25 trials give 20 * 10 + 4 = 204 lines.
    EXPECT_EQ(page.lines.size(), static_cast<size_t>(kBlock * std::min(T, 10) + 4)) << T;
    EXPECT_EQ(page.lines.back().substr(0, 19), "64 bit Chi-Squared ");
    EXPECT_EQ(page.lines[page.lines.size() - 3],
              "Mean values for " + std::to_string(T) + " trials with 200 samples per trial");
  }
}

TEST(DigitsTest, DetailBlockLayoutAndCounts) {
  TPageLines page;
  DigitsTest(10000, 2, kSeeds, page.Sink());
  const std::vector<std::string>& l = page.lines;
  for (int t = 1; t <= 2; ++t) {
    const int at = (t - 1) * kBlock;
    EXPECT_EQ(l[at], "");
    EXPECT_EQ(l[at + 1], "Trial # " + std::to_string(t) + " (10,000 randon samples}");
    EXPECT_EQ(l[at + 2], "33 bitExpected      32 bit Observed     64 bit observed");
    EXPECT_EQ(l[at + 3], "  32 bit    32 bit      64 bit    64 bit");
    EXPECT_EQ(l[at + 4], " Expected  Observed    Expected  Observed");
    EXPECT_EQ(l[at + 15], "");
    EXPECT_EQ(l[at + 16], "DF=9");
    EXPECT_EQ(l[at + 17],
              "Probability = Chance that drawing 10000 samples from the expected distribution "
              "would have a Chi-Sq value >= the observed Chi-Sq.");
    EXPECT_EQ(l[at + 18].substr(0, 20), "32 bit Chi-squared: ");
    EXPECT_EQ(l[at + 19].substr(0, 20), "64 bit Chi-Squared  ");
    EXPECT_NE(l[at + 19].find(",  Probability "), std::string::npos);
    long sum32 = 0, sum64 = 0;
    // The bins start at index 5 of a block, after two opening lines and three headings.
    for (const TBinLine& b : TrialBins(l, kBlock, t, 3, 10)) {
      EXPECT_EQ(b.expected32, 1000);
      EXPECT_EQ(b.expected64, 1000);
      sum32 += b.observed32;
      sum64 += b.observed64;
    }
    EXPECT_EQ(sum32, 10000);
    EXPECT_EQ(sum64, 10000);
  }
  EXPECT_EQ(ResultDF, 9);
}

// The expected count is an integer quotient, 15 / 10 = 1, so the ten expected counts add up to 10
// while the observed ones add up to 15.
TEST(DigitsTest, ExpectedCountIsNDivTen) {
  TPageLines page;
  DigitsTest(15, 1, kSeeds, page.Sink());
  long sum32 = 0;
  for (const TBinLine& b : TrialBins(page.lines, kBlock, 1, 3, 10)) {
    EXPECT_EQ(b.expected32, 1);
    sum32 += b.observed32;
  }
  EXPECT_EQ(sum32, 15);
}

TEST(DigitsTest, OneTrialMeansRepeatTheTrial) {
  TPageLines page;
  DigitsTest(1000, 1, kSeeds, page.Sink());
  const std::vector<std::string>& l = page.lines;
  EXPECT_EQ(l[22], l[18]);  // the 32-bit line is the same text in both places
  EXPECT_EQ(ResultValues(l[23]), ResultValues(l[19]));
}

TEST(DigitsTest, ThousandsSeparatorOnlyWhereTheFormatAsksForIt) {
  TPageLines page;
  DigitsTest(100000, 1, kSeeds, page.Sink());
  EXPECT_EQ(page.lines[1], "Trial # 1 (100,000 randon samples}");
  EXPECT_NE(page.lines[17].find("drawing 100000 samples"), std::string::npos);
  EXPECT_EQ(page.lines[21], "Mean values for 1 trials with 100,000 samples per trial");
}

TEST(DigitsTest, FixedSeedsRepeatTheRun) {
  TPageLines first, second;
  DigitsTest(500, 3, kSeeds, first.Sink());
  DigitsTest(500, 3, kSeeds, second.Sink());
  EXPECT_EQ(first.lines, second.lines);
}

// A 32-bit seed whose first five digits do (or do not) include a 0.
uint32_t SeedWithZeroDigit(bool wanted) {
  // The search has no upper limit and overwrites RandSeed, which the run that follows sets again
  // from its own seeds.
  for (uint32_t seed = 1;; ++seed) {
    RandSeed = seed;
    bool zero = false;
    for (int i = 0; i < 5; ++i) zero |= RandomBelow(10) == 0;
    if (zero == wanted) return seed;
  }
}

// Five samples over ten bins give an expected count of 5 / 10 = 0. The first bin then decides the
// error: a nonzero value over 0 raises EZeroDivide, 0 / 0 raises EInvalidOp.
TEST(DigitsTest, TooFewSamplesWarnThenFailWithoutALine) {
  for (const bool zeroDrawn : {true, false}) {
    TMessageRecorder recorder;
    TPageLines page;
    const TSeeds seeds{SeedWithZeroDigit(zeroDrawn), 1u};
    try {
      DigitsTest(5, 3, seeds, page.Sink());
      ADD_FAILURE() << "no error";
    } catch (const EZeroDivide&) {
      EXPECT_TRUE(zeroDrawn);
    } catch (const EInvalidOp&) {
      EXPECT_FALSE(zeroDrawn);
    }
    // A trial's detail is written after both of its chi-square tests, so an error in the first
    // trial leaves the page empty.
    EXPECT_TRUE(page.lines.empty());
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"Pause in CHSONE - bad expected number"});
  }
}

}  // namespace

TEST(DigitsTest, ObserverSeesEveryTrialInOrderWithItsResults) {
  std::vector<TTrialResults> seen;
  TPageLines page;
  DigitsTest(1000, 15, kSeeds, page.Sink(),
             [&seen](const TTrialResults& r) { seen.push_back(r); });
  // The observer is also told of trials 11 to 15, which print no detail.
  ASSERT_EQ(seen.size(), 15u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].trial, static_cast<int32_t>(i + 1));
  EXPECT_EQ(seen.back().chiSq32, ResultChiSq);
  EXPECT_EQ(seen.back().prob64, ResultProb64);
  Extended sum = 0;
  for (const TTrialResults& r : seen) sum += r.prob32;
  TPageLines plain;
  DigitsTest(1000, 15, kSeeds, plain.Sink());
  EXPECT_EQ(page.lines, plain.lines);
  // The second line from the end holds the 32-bit means, so the average of the observed
  // probabilities must appear there.
  EXPECT_NE(page.lines[page.lines.size() - 2].find(Format("%10.4f", {sum / 15})),
            std::string::npos);
}
