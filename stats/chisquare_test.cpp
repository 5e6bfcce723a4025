/*
 * Checks both chi-square routines on sums worked out by hand, on their warnings and on the errors
 * that end a call. ChsOneArr is tested first, then CHSONE for what sets it apart: ten-value
 * arrays, a sum limited by the bin count, and its own warning text. A TMessageRecorder gathers the
 * warnings, while outputs preset to odd values such as -1 or 0.25 show which results a failed call
 * wrote.
 */
#include "stats/chisquare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/extended_testing.h"
#include "platform/fp_errors.h"
#include "platform/message_recorder.h"
#include "stats/gamma.h"

namespace {

using Texts = std::vector<std::string>;

// The expected counts of the sums 2 ... 12 in 144 throws of two dice: 144 * 1/36 = 4 up to 144 *
// 6/36 = 24.
const bExtArray kDiceExpected = {4, 8, 12, 16, 20, 24, 20, 16, 12, 8, 4};

struct TDiceCase {
  const char* name;
  bExtArray observed;
  Extended chsq, prob;  // to four decimals
};

// Each observed row also adds up to 144. The names speak of the fit: 29.49 is too large a
// statistic for chance, 1.14 suspiciously small.
const TDiceCase kDiceCases[] = {
    {"observed", {2, 4, 10, 12, 22, 29, 21, 15, 14, 9, 6}, 7.1458L, 0.7116L},
    {"too high", {4, 10, 10, 13, 20, 18, 18, 11, 13, 14, 13}, 29.4917L, 0.0010L},
    {"too low", {3, 7, 11, 15, 19, 24, 21, 17, 13, 9, 5}, 1.1417L, 0.9997L},
};

TEST(ChsOneArr, DiceSets) {
  TMessageRecorder recorder;
  for (const TDiceCase& c : kDiceCases) {
    Extended df = 0, chsq = 0, prob = 0;
    ChsOneArr(c.observed, kDiceExpected, 11, 0, df, chsq, prob);
    EXPECT_EQ(df, 10) << c.name;
    EXPECT_TRUE(NearExtended(chsq, c.chsq, 0.00005L)) << c.name;
    EXPECT_TRUE(NearExtended(prob, c.prob, 0.00005L)) << c.name;
  }
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(ChsOneArr, ObservedDiceGiveExactly343Over48) {
  Extended df, chsq, prob;
  ChsOneArr(kDiceCases[0].observed, kDiceExpected, 11, 0, df, chsq, prob);
  // The terms are 1 + 2 + 1/3 + 1 + 1/5 + 25/24 + 1/20 + 1/16 + 1/3 + 1/8 + 1 = 343/48, about
  // 7.1458.
  EXPECT_TRUE(NearExtended(chsq, 343.0L / 48.0L, 1e-17L));
}

TEST(ChsOneArr, SumsEveryElementWhateverTheBinCount) {
  Extended df, chsq, prob;
  // The bin count of 5 changes only df, to 5 - 1 = 4; all eleven terms are still summed.
  ChsOneArr(kDiceCases[0].observed, kDiceExpected, 5, 0, df, chsq, prob);
  EXPECT_EQ(df, 4);
  EXPECT_TRUE(NearExtended(chsq, 343.0L / 48.0L, 1e-17L));
}

TEST(ChsOneArr, IdenticalArraysGiveZeroAndOne) {
  Extended df, chsq, prob;
  ChsOneArr(kDiceExpected, kDiceExpected, 11, 0, df, chsq, prob);
  EXPECT_EQ(chsq, 0);
  EXPECT_EQ(prob, 1);
}

TEST(ChsOneArr, NegativeExpectedWarnsAndAddsNegativeTerm) {
  TMessageRecorder recorder;
  Extended df, chsq, prob;
  ChsOneArr({1, 5}, {-1, 5}, 2, 0, df, chsq, prob);
  // (1 - (-1))^2 / -1 = -4, and the second bin adds 0.
  EXPECT_EQ(chsq, -4);
  // The first warning comes from the sum; the other two follow once GAMMQ is handed -4 / 2 = -2.
  EXPECT_EQ(recorder.texts, (Texts{"Pause in CHSONE - bad expected number",
                                   "Pause in GAMMQ - invalid arguments",
                                   "pause in GSER - x less than 0"}));
}

struct TZeroCase {
  Extended observedInZeroBin;
  bool divisionByZero;  // otherwise invalid operation
};

TEST(ChsOneArr, ZeroExpectedRaisesAndLeavesPartialResults) {
  for (const TZeroCase c : {TZeroCase{3, true}, TZeroCase{0, false}}) {
    TMessageRecorder recorder;
    Extended df = -1, chsq = -1, prob = 0.25L;
    const bExtArray observed = {6, c.observedInZeroBin, 1};
    const bExtArray expected = {4, 0, 1};
    // Caught by hand because the expected exception type depends on the case.
    try {
      ChsOneArr(observed, expected, 3, 0, df, chsq, prob);
      ADD_FAILURE() << "no exception";
    } catch (const EZeroDivide&) {
      EXPECT_TRUE(c.divisionByZero);
    } catch (const EInvalidOp&) {
      EXPECT_FALSE(c.divisionByZero);
    }
    EXPECT_EQ(df, 2);
    EXPECT_EQ(chsq, 1);  // (6 - 4)^2 / 4 from the first bin
    // Still the preset value, as the error strikes before GAMMQ is called.
    EXPECT_EQ(prob, 0.25L);
    EXPECT_EQ(recorder.texts, Texts{"Pause in CHSONE - bad expected number"});
  }
}

struct TOverflowCase {
  const char* what;
  bExtArray observed, expected;
  const char* message;
  Texts warnings;
};

// In the first row the square is about 1e6000, while Extended ends near 1.19e4932. In the second
// each square, about 1e4932, still fits, but the sum of two does not. In the third, subtracting a
// negative count doubles 1e4932; that count is also what causes the warning.
const TOverflowCase kOverflowCases[] = {
    {"a square beyond the largest value", {1e3000L}, {1e2000L}, "Floating point overflow", {}},
    {"a sum beyond the largest value", {1e2466L, 1e2466L}, {1, 1}, "Floating point overflow", {}},
    {"a difference beyond the largest value", {1e4932L}, {-1e4932L}, "Floating point overflow",
     {"Pause in CHSONE - bad expected number"}},
    // The infinite statistic passes the sum quietly; GAMMQ's continued fraction then meets
    // inf * 0.
    {"an infinite count", {std::numeric_limits<Extended>::infinity(), 1}, {1, 1},
     "Invalid floating point operation", {}},
};

// The error ends the call with the degrees of freedom stored and the probability untouched.
TEST(ChsOneArr, OverflowRaisesThePlatformsError) {
  for (const TOverflowCase& c : kOverflowCases) {
    TMessageRecorder recorder;
    Extended df = -1, chsq = -1, prob = 0.25L;
    try {
      // The bin count is 2 even for rows with one element, so df is 1 in every case.
      ChsOneArr(c.observed, c.expected, 2, 0, df, chsq, prob);
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const EMathError& e) {
      // The rows end in different error types, so the test catches their common base and tells
      // them apart by message.
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    EXPECT_EQ(df, 1) << c.what;
    EXPECT_EQ(prob, 0.25L) << c.what;
    EXPECT_EQ(recorder.texts, c.warnings) << c.what;
  }
}

TEST(ChsOneArr, ShortExpectedArrayIsARangeError) {
  Extended df, chsq = -1, prob;
  EXPECT_THROW(ChsOneArr({1, 2, 3}, {1, 2}, 3, 0, df, chsq, prob), ERangeError);
  // The first two bins match and add 0, so 0 in place of the preset -1 shows that chsq was cleared
  // before the missing bin threw.
  EXPECT_EQ(chsq, 0);
}

// Takes at most ten values, stored from index 1 on; places not given stay 0.
TExt10Array TenValues(std::initializer_list<Extended> values) {
  TExt10Array a;
  int i = 1;
  for (const Extended v : values) a[i++] = v;
  return a;
}

TEST(CHSONE, MinusOneConstraintGivesTenDegreesOfFreedom) {
  const TExt10Array observed = TenValues({12, 8, 10, 9, 11, 10, 10, 9, 11, 10});
  const TExt10Array expected = TenValues({10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
  Extended df, chsq, prob;
  CHSONE(observed, expected, 10, -1, df, chsq, prob);
  // 10 - 1 - (-1) = 10: a constraint count of -1 cancels the usual loss of one degree.
  EXPECT_EQ(df, 10);
  // The squared differences add up to 12, each over 10.
  EXPECT_TRUE(NearExtended(chsq, 1.2L, 1e-18L));
  EXPECT_EQ(prob, GAMMQ(5, 0.6L));
}

TEST(CHSONE, SumsOnlyTheFirstBinCountBins) {
  const TExt10Array observed = TenValues({12, 8, 99, 99, 99, 99, 99, 99, 99, 99});
  const TExt10Array expected = TenValues({10, 10, 1, 1, 1, 1, 1, 1, 1, 1});
  Extended df, chsq, prob;
  CHSONE(observed, expected, 2, 0, df, chsq, prob);
  EXPECT_EQ(df, 1);
  // 4/10 + 4/10; a single 99 against 1 would add 9604, so any extra bin would show.
  EXPECT_TRUE(NearExtended(chsq, 0.8L, 1e-18L));
  // No bins: the sum stays 0, and -1 degrees of freedom then fail inside GAMMQ.
  TMessageRecorder recorder;
  chsq = -1;
  EXPECT_THROW(CHSONE(observed, expected, 0, 0, df, chsq, prob), EMathError);
  EXPECT_EQ(df, -1);
  EXPECT_EQ(chsq, 0);
}

TEST(CHSONE, OverflowRaisesThePlatformsError) {
  const TExt10Array observed = TenValues({1e3000L, 1});
  const TExt10Array expected = TenValues({1e2000L, 1});
  TMessageRecorder recorder;
  Extended df, chsq, prob = 0.25L;
  try {
    // The same overflowing square as in the ChsOneArr table, here with positive expected counts
    // and so without a warning.
    CHSONE(observed, expected, 2, 0, df, chsq, prob);
    ADD_FAILURE() << "no exception";
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  EXPECT_EQ(prob, 0.25L);
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(CHSONE, WarningTextAndRangeLimit) {
  TMessageRecorder recorder;
  TExt10Array observed = TenValues({1, 5});
  TExt10Array expected = TenValues({-1, 5});
  Extended df, chsq, prob;
  CHSONE(observed, expected, 2, 0, df, chsq, prob);
  EXPECT_EQ(chsq, -4);
  // Stops the test here if nothing was recorded, since the next line reads the first element.
  ASSERT_FALSE(recorder.texts.empty());
  EXPECT_EQ(recorder.texts[0], "pause in CHSONE - bad expected number");
  observed = TenValues({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Ten equal bins add 0 each before the eleventh throws, so chsq goes from the earlier -4 to 0.
  EXPECT_THROW(CHSONE(observed, observed, 11, 0, df, chsq, prob), ERangeError);
  EXPECT_EQ(chsq, 0);
}

}  // namespace
