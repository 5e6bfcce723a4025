#include "stats/gamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/extended_testing.h"
#include "platform/fp_errors.h"
#include "platform/message_recorder.h"

namespace {

using Texts = std::vector<std::string>;

TEST(LnGamma, CarriesTheApproximationsOwnError) {
  EXPECT_TRUE(NearExtended(LnGamma(1), -3.4e-11L, 0.1e-11L));
  EXPECT_TRUE(NearExtended(LnGamma(2), -7.8e-11L, 0.1e-11L));
  EXPECT_TRUE(NearExtended(LnGamma(0.5L), 0.57236494291L, 0.5e-11L));
  EXPECT_TRUE(NearExtended(LnGamma(10), std::log(362880.0L), 1e-9L));
}

TEST(LnGamma, RaisesTheFloatingPointErrors) {
  EXPECT_THROW(LnGamma(0), EZeroDivide);   // first coefficient over y = 0
  EXPECT_THROW(LnGamma(-2), EZeroDivide);  // a later coefficient over 0
  EXPECT_THROW(LnGamma(-4.6L), EInvalidOp);  // ln of y + 5.5 < 0
}

struct TQCase {
  Extended a, x, q, tolerance;
};

// Reference values: e^-x for a = 1 on both sides of the switch, and the 5 % and 71 % points.
constexpr TQCase kQCases[] = {
    {1, 1, 0.36787944117144233L, 3e-7L * 0.3678794L},   // series side
    {1, 3, 0.049787068367863943L, 3e-7L * 0.0497871L},  // continued-fraction side
    {1, 2, 0.13533528323661270L, 3e-7L * 0.1353353L},   // the switch point itself
    {0.5L, 1.9207295L, 0.0500L, 0.00005L},
    {5, 3.5729167L, 0.7116L, 0.00005L},
};

TEST(GAMMQ, ReferenceValues) {
  TMessageRecorder recorder;
  for (const TQCase& c : kQCases) EXPECT_TRUE(NearExtended(GAMMQ(c.a, c.x), c.q, c.tolerance)) << c.a << ", " << c.x;
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(GAMMQ, SwitchesToTheContinuedFractionAtAPlusOne) {
  for (const Extended a : {0.5L, 1.0L, 4.5L, 20.0L}) {
    Extended p, q, gln;
    GCF(q, a, a + 1, gln);
    EXPECT_EQ(GAMMQ(a, a + 1), q) << a;
    const Extended below = std::nextafter(a + 1, Extended{0});
    GSER(p, a, below, gln);
    EXPECT_EQ(GAMMQ(a, below), 1 - p) << a;
  }
}

TEST(GAMMQ, ZeroXIsExactlyOneWithoutWarning) {
  TMessageRecorder recorder;
  EXPECT_EQ(GAMMQ(0.5L, 0), 1);
  EXPECT_EQ(GAMMQ(7, 0), 1);
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(GAMMQ, NegativeXWarnsTwiceAndGivesOne) {
  TMessageRecorder recorder;
  EXPECT_EQ(GAMMQ(2, -1), 1);
  EXPECT_EQ(recorder.texts,
            (Texts{"Pause in GAMMQ - invalid arguments", "pause in GSER - x less than 0"}));
}

TEST(GAMMQ, ZeroAWarnsThenDividesByZero) {
  TMessageRecorder recorder;
  EXPECT_THROW(GAMMQ(0, 1), EZeroDivide);
  EXPECT_EQ(recorder.texts, Texts{"Pause in GAMMQ - invalid arguments"});
}

TEST(GAMMQ, NaNArgumentCountsAsInvalid) {
  TMessageRecorder recorder;
  // A NaN x takes the series, whose x < 0 branch gives P = 0.
  EXPECT_EQ(GAMMQ(1, std::numeric_limits<Extended>::quiet_NaN()), 1);
  EXPECT_EQ(recorder.texts,
            (Texts{"Pause in GAMMQ - invalid arguments", "pause in GSER - x less than 0"}));
}

struct TFaultCase {
  const char* call;
  Extended (*run)();
  const char* message;
};

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// Huge and infinite arguments: the first step that overflows or is invalid raises its error,
// before any warning.
const TFaultCase kFaults[] = {
    // A1 := x A0 + e A1 in the continued fraction's first step is 1e6000.
    {"GAMMQ(4.5, 1e3000)", [] { return GAMMQ(4.5L, 1e3000L); }, "Floating point overflow"},
    // g := B1 f is inf * 0 in the continued fraction's first step.
    {"GAMMQ(1, +inf)", [] { return GAMMQ(1, kInf); }, "Invalid floating point operation"},
    {"GAMMQ(0.5, +inf)", [] { return GAMMQ(0.5L, kInf); }, "Invalid floating point operation"},
    // (y + 0.5) ln(t) - t is inf - inf.
    {"LnGamma(+inf)", [] { return LnGamma(kInf); }, "Invalid floating point operation"},
    // (y + 0.5) ln(t) passes the largest extended value.
    {"LnGamma(1e4930)", [] { return LnGamma(1e4930L); }, "Floating point overflow"},
};

TEST(GammaFaults, HugeAndInfiniteArgumentsRaiseThePlatformsErrors) {
  for (const TFaultCase& c : kFaults) {
    TMessageRecorder recorder;
    try {
      c.run();
      ADD_FAILURE() << c.call << " raised nothing";
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.call;
    }
    EXPECT_TRUE(recorder.texts.empty()) << c.call;
  }
}

TEST(GSER, NonConvergenceWarnsAndUsesThePartialSum) {
  TMessageRecorder recorder;
  Extended p, gln;
  GSER(p, 10000, 9000, gln);
  EXPECT_EQ(recorder.texts, Texts{"pause in GSER - a too large, itmax too small"});
  EXPECT_TRUE(std::isfinite(p));
  EXPECT_GT(p, 0);
  EXPECT_EQ(gln, LnGamma(10000));
}

TEST(GCF, NonConvergenceWarnsAndUsesTheLastFraction) {
  TMessageRecorder recorder;
  Extended q, gln;
  GCF(q, 10000, 10001, gln);
  EXPECT_EQ(recorder.texts, Texts{"pause in GCF - a too large, itmax too small"});
  EXPECT_TRUE(std::isfinite(q));
}

TEST(GSERAndGCF, StoreLnGammaBeforeAnythingElse) {
  TMessageRecorder recorder;
  Extended p = 99, q = 99, glnSeries = 0, glnFraction = 0;
  GSER(p, 3, -1, glnSeries);  // the early x < 0 path
  EXPECT_EQ(p, 0);
  EXPECT_EQ(glnSeries, LnGamma(3));
  GCF(q, 3, 5, glnFraction);
  EXPECT_EQ(glnFraction, LnGamma(3));
}

}  // namespace
