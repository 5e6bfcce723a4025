/*
 * Checks the quantile test at two levels: whole runs, read back from their output lines, and
 * SampleQuantiles called directly on a TDrawPlace. Bin widths are rounded down, which can leave a
 * few values above the last bin; two fixture states make each generator hit that slice on its
 * first draw, so the redrawing and its bookkeeping can be checked exactly.
 */
#include "procedures/quantile_distribution.h"

#include <gtest/gtest.h>

#include "platform/fp_errors.h"
#include "platform/message_recorder.h"
#include "platform/system_random.h"
#include "procedures/generator_test_checks.h"
#include "procedures/page_lines.h"
#include "procedures/shared_results.h"
#include "rng/lcg64.h"

namespace {

const TSeeds kSeeds{424242u, 987654321u};

struct TWidthCase {
  int32_t B, w32;
  int64_t w64;
};

// 2147483647 div 10 leaves a remainder of 7: ten bins of 214748364 cover 0 to 2147483639, and the
// seven values up to 2147483646 are drawn again.
constexpr TWidthCase kWidths[] = {
    {10, 214748364, 922337203685477580},
    {100, 21474836, 92233720368547758},
};

TEST(QuantilesTest, BinWidths) {
  for (const TWidthCase& c : kWidths) {
    const TQuantileBins bins(c.B);
    EXPECT_EQ(bins.w32, c.w32);
    EXPECT_EQ(bins.w64, c.w64);
  }
}

TEST(QuantilesTest, LineCountsDegreesOfFreedomAndCounts) {
  for (const int32_t B : {2, 3, 10, 100}) {
    for (const int T : {1, 10, 25}) {
      TPageLines page;
      const int32_t N = 3000;
      QuantilesTest(B, N, T, kSeeds, page.Sink());
      // Two opening lines, two headings, B bins and five closing lines; the DF line is the second
      // of those five, at index B + 5.
      const int block = B + 9;
      ASSERT_EQ(page.lines.size(), static_cast<size_t>(block * std::min(T, 10) + 4))
          << "B=" << B << " T=" << T;
      for (int t = 1; t <= std::min(T, 10); ++t) {
        const int at = (t - 1) * block;
        EXPECT_EQ(page.lines[at + 2], "  32 bit    32 bit      64 bit    64 bit");
        EXPECT_EQ(page.lines[at + 3], " Expected  Observed    Expected  Observed");
        EXPECT_EQ(page.lines[at + B + 5], "DF=" + std::to_string(B - 1));
        long sum32 = 0, sum64 = 0;
        for (const TBinLine& b : TrialBins(page.lines, block, t, 2, B)) {
          EXPECT_EQ(b.expected32, N / B);
          EXPECT_EQ(b.expected64, N / B);
          sum32 += b.observed32;
          sum64 += b.observed64;
        }
        EXPECT_EQ(sum32, N);
        EXPECT_EQ(sum64, N);
      }
      EXPECT_EQ(ResultDF, B - 1);
    }
  }
}

TEST(QuantilesTest, The64BitResultTextsDifferBetweenDetailAndMeans) {
  TPageLines page;
  QuantilesTest(10, 1000, 1, kSeeds, page.Sink());
  const std::vector<std::string>& l = page.lines;
  ASSERT_EQ(l.size(), 23u);
  EXPECT_EQ(l[18].substr(0, 20), "64 bit Chi-Squared  ");
  EXPECT_NE(l[18].find(",    Probability "), std::string::npos);
  EXPECT_NE(l[22].find(",  Probability "), std::string::npos);
  EXPECT_EQ(l[22].find(",    Probability "), std::string::npos);
  EXPECT_EQ(l[21], l[17]);  // the mean of one trial repeats it
  // The two formats differ only in the blanks before "Probability", so the numbers are compared
  // instead of the whole lines.
  EXPECT_EQ(ResultValues(l[22]), ResultValues(l[18]));
  EXPECT_EQ(l[20], "Mean values for 1 trials with 1,000 samples per trial");
}

TEST(QuantilesTest, ExpectedCountsOfThreeBinsAddUpToLessThanN) {
  TPageLines page;
  QuantilesTest(3, 10000, 1, kSeeds, page.Sink());
  // 10000 / 3 is cut to 3333, so the three expected counts add up to 9999.
  for (const TBinLine& b : TrialBins(page.lines, 12, 1, 2, 3)) EXPECT_EQ(b.expected32, 3333);
}

TEST(QuantilesTest, The32BitValueIsTheTruncatedScaledFloat) {
  for (uint32_t seed : {0u, 1u, 77u, 0xFFFFFFF0u, 0x80000000u, 123456789u}) {
    for (int i = 0; i < 1000; ++i) {
      RandSeed = seed;
      const int64_t scaled = CheckedTrunc(RandomFloat() * 2147483647.0L);
      // Both forms must draw from the same state, so the seed is put back before the second draw.
      // The state it leaves becomes the next seed, which walks 1000 states on from each starting
      // value.
      RandSeed = seed;
      ASSERT_EQ(static_cast<int64_t>(RandomBelow(2147483647u)), scaled) << seed;
      seed = RandSeed;
    }
  }
}

// The state before the one whose value lands in the top slice of B = 10 on each side:
// 32-bit values 2147483640 ... 2147483646, 64-bit values from 9223372036854775800 on.
constexpr uint32_t kTopSlice32Before = 1298181734u;  // next state 2^32 - 1
constexpr uint64_t kTopSlice64Before = 9137839865990459062u;  // next state 2^64 - 1

TEST(QuantilesTest, TopSliceDrawsAreDrawnAgainAndCounted) {
  const TQuantileBins bins(10);
  RandSeed = kTopSlice32Before;
  // State 2^32 - 1 gives 2147483646, and 2147483646 / 214748364 = 10 is one past the last bin, 9.
  EXPECT_GE(RandomBelow(2147483647u), 10u * 214748364u);  // the fixture lands in the slice
  Lcg64State = kTopSlice64Before;
  EXPECT_GE(Lcg64Range(INT64_MAX), 10u * 922337203685477580u);

  std::vector<uint32_t> counts32(10), counts64(10);
  TDrawPlace place;
  place.state32 = kTopSlice32Before;
  place.state64 = kTopSlice64Before;
  // Kept because sampling moves the place on, and the single-draw check below needs the same
  // beginning.
  const TDrawPlace start = place;
  SampleQuantiles(bins, 50, place, counts32.data(), counts64.data());
  uint32_t sum32 = 0, sum64 = 0;
  for (int j = 0; j < 10; ++j) {
    sum32 += counts32[j];
    sum64 += counts64[j];
  }
  EXPECT_EQ(sum32, 50u);
  EXPECT_EQ(sum64, 50u);
  // The place records the first draw of each side as drawn again, and moves on by 51 values.
  EXPECT_EQ(place.redrawn32, std::vector<uint64_t>{0});
  EXPECT_EQ(place.redrawn64, std::vector<uint64_t>{0});
  EXPECT_EQ(place.drawn32, 51u);
  EXPECT_EQ(place.drawn64, 51u);
  // Recording the positions takes a second pass from the starting states; the place must still end
  // where the first pass ended.
  EXPECT_EQ(place.state32, JumpRandSeed(kTopSlice32Before, 51));
  EXPECT_EQ(place.state64, Lcg64Jump(kTopSlice64Before, 51));
  // The draw after the top-slice one went into a bin in place of it.
  RandSeed = kTopSlice32Before;
  // Only the step matters: it moves RandSeed past the top-slice value, and the result is dropped.
  RandomBelow(2);
  const uint32_t redrawn = RandomBelow(2147483647u) / 214748364u;
  std::vector<uint32_t> one32(10), one64(10);
  TDrawPlace again = start;
  // Different starting positions show that each side numbers its draws separately.
  again.drawn32 = 1000;
  again.drawn64 = 2000;
  SampleQuantiles(bins, 1, again, one32.data(), one64.data());
  EXPECT_EQ(one32[redrawn], 1u);
  EXPECT_EQ(again.redrawn32, std::vector<uint64_t>{1000});  // positions count on from the place
  EXPECT_EQ(again.redrawn64, std::vector<uint64_t>{2000});
}

// A 32-bit seed whose first five values do (or do not) fall into the first of ten bins.
uint32_t SeedWithFirstBin(bool wanted) {
  for (uint32_t seed = 1;; ++seed) {
    RandSeed = seed;
    bool first = false;
    // Bin 0 holds the values below 214748364, one bin width.
    for (int i = 0; i < 5; ++i) first |= RandomBelow(2147483647u) / 214748364u == 0;
    if (first == wanted) return seed;
  }
}

// The expected count is 5 / 10 = 0 here, and whether bin 0 received a value picks between
// EZeroDivide and EInvalidOp.
TEST(QuantilesTest, FewerSamplesThanBinsWarnThenFailWithoutALine) {
  for (const bool firstBinFilled : {true, false}) {
    TMessageRecorder recorder;
    TPageLines page;
    const TSeeds seeds{SeedWithFirstBin(firstBinFilled), 1u};
    try {
      QuantilesTest(10, 5, 2, seeds, page.Sink());
      ADD_FAILURE() << "no error";
    } catch (const EZeroDivide&) {
      EXPECT_TRUE(firstBinFilled);
    } catch (const EInvalidOp&) {
      EXPECT_FALSE(firstBinFilled);
    }
    EXPECT_TRUE(page.lines.empty());
    // Two trials are asked for, but the error in the first trial's 32-bit test ends the run after
    // one message.
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"Pause in CHSONE - bad expected number"});
  }
}

}  // namespace
