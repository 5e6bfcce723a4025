/*
 * Checks the generator against exact states and values, at its smallest and largest outputs, and
 * then checks the jump function against plain stepping. The draws run on the global Lcg64State, so
 * each test sets or seeds it before drawing and sets it again wherever a second call must see the
 * same step.
 */
#include "rng/lcg64.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fp_errors.h"
#include "platform/lcg_jump_testing.h"

namespace {

constexpr uint64_t kMaxSigned = INT64_MAX;  // 2^63 - 1
// The state whose next step is 2^64 - 1.
constexpr uint64_t kBeforeAllOnes = 9137839865990459062u;

struct TDraw {
  uint64_t state;   // the state after the step
  uint64_t digit;   // Lcg64Range(10) of that step
};

// The first three steps from state 0.
constexpr TDraw kFromZero[] = {{1u, 0}, {6364136223846793006u, 3}, {13885033948157127959u, 7}};

TEST(Lcg64, FirstValuesFromZeroAreExact) {
  Lcg64State = 0;
  for (const TDraw& d : kFromZero) {
    // Exact equality is meant: a 64-bit state fits the significand of Extended, and scaling by
    // 2^-64 loses nothing.
    EXPECT_EQ(Lcg64Next(), static_cast<Extended>(d.state) * 0x1p-64L);
    EXPECT_EQ(Lcg64State, d.state);
  }
  Lcg64State = 0;
  // The second state is about 0.345 of 2^64, so times 10 it truncates to 3; the third, about
  // 0.753, gives 7.
  for (const TDraw& d : kFromZero) EXPECT_EQ(Lcg64Range(10), d.digit);
}

TEST(Lcg64, FloatComesFromTheStateAfterTheIncrement) {
  Lcg64State = 12345;
  EXPECT_EQ(Lcg64Next(), 578673459679314182.0L * 0x1p-64L);
}

TEST(Lcg64, LargestStateStaysBelowOne) {
  Lcg64State = kBeforeAllOnes;
  EXPECT_EQ(Lcg64Next(), 1.0L - 0x1p-64L);
  Lcg64State = kBeforeAllOnes;
  EXPECT_EQ(Lcg64Range(10), 9u);
  Lcg64State = kBeforeAllOnes;
  // The product is 2^63 - 1.5 after rounding, which truncates to 2^63 - 2, so the bound itself is
  // not reached.
  EXPECT_EQ(Lcg64Range(kMaxSigned), kMaxSigned - 1);
}

TEST(Lcg64, DegenerateBounds) {
  for (const uint64_t state : {uint64_t{0}, kBeforeAllOnes, uint64_t{42}}) {
    Lcg64State = state;
    EXPECT_EQ(Lcg64Range(1), 0u);
    Lcg64State = state;
    EXPECT_EQ(Lcg64Range(0), 0u);
  }
}

TEST(Lcg64, BoundBeyondSignedRangeFailsOnlyWhenTheProductDoes) {
  Lcg64State = 0;  // next value 2^-64: product 1
  // 2^-64 * (2^64 - 1) lies just below 1 and truncates to 0.
  EXPECT_EQ(Lcg64Range(UINT64_MAX), 0u);
  Lcg64State = kBeforeAllOnes;  // next value 1 - 2^-64: product beyond 2^63
  EXPECT_THROW(Lcg64Range(UINT64_MAX), EInvalidOp);
}

TEST(Lcg64, SameSeedSameStream) {
  Lcg64Seed();
  // The seed comes from a clock and differs between runs, so the test replays it instead of
  // expecting fixed values.
  const uint64_t seed = Lcg64State;
  uint64_t first[5], second[5];
  for (uint64_t& v : first) v = Lcg64Range(kMaxSigned);
  Lcg64State = seed;
  for (uint64_t& v : second) v = Lcg64Range(kMaxSigned);
  EXPECT_TRUE(std::equal(first, first + 5, second));
}

const TJumpingGenerator<uint64_t> kLcg64{Lcg64Jump, 6364136223846793005u, 1u, 64};

TEST(Lcg64, JumpOfZeroStepsKeepsTheStateAndStepsFollowTheRule) {
  for (const TDraw& d : kFromZero) EXPECT_EQ(Lcg64Jump(d.state, 0), d.state);
  EXPECT_EQ(Lcg64Jump(0, 3), kFromZero[2].state);
  EXPECT_EQ(Lcg64Jump(kBeforeAllOnes, 1), ~uint64_t{0});
}

// Stepping from 0 on, and past 2^32 and 2^63, where the bits of k beyond 32 come into play.
TEST(Lcg64, JumpEqualsSteppingFromZeroToPastTheTwoToThe32) {
  for (const uint64_t seed : {uint64_t{0}, uint64_t{1}, kBeforeAllOnes, ~uint64_t{0}})
    ExpectJumpsFollowStepsInWindows(kLcg64, seed);
}

TEST(Lcg64, JumpMovesTheStreamTheDrawsSee) {
  Lcg64State = 987654321u;
  // Each draw takes exactly one step whatever its bound, so 1000 draws must equal a jump of 1000.
  for (int i = 0; i < 1000; ++i) Lcg64Range(10);
  const uint64_t stepped = Lcg64State;
  EXPECT_EQ(Lcg64Jump(987654321u, 1000), stepped);
}

TEST(Lcg64, RandomJumpsMatchTheClosedForm) { ExpectRandomJumpsMatchClosedForm(kLcg64, 20000); }

}  // namespace
