/*
 * Checks the generator against a short table of known states and draws, then its jump-ahead
 * against single steps and a closed form. The draws work on the global RandSeed, so each test sets
 * or reseeds it first; the jumps take the state as an argument and leave it alone.
 */
#include "platform/system_random.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/lcg_jump_testing.h"

namespace {

struct TStep {
  uint32_t state;     // state after the draw
  uint32_t below10;   // RandomBelow(10) of that draw
  uint32_t below1e6;  // RandomBelow(1000000) of that draw
};

// The sequence from state 0: state := state * 134775813 + 1 (mod 2^32).
constexpr TStep kFromZero[] = {
    {1u, 0, 0},
    {134775814u, 0, 31379},
    {3698175007u, 8, 861048},
    {870078620u, 2, 202580},
    {1172187917u, 2, 272921},
};

TEST(SystemRandom, StateSequenceFromZero) {
  RandSeed = 0;
  for (const TStep& step : kFromZero) {
    // The drawn value is ignored: a draw advances the state once, whatever its bound.
    RandomBelow(2);
    EXPECT_EQ(RandSeed, step.state);
  }
}

TEST(SystemRandom, IntegerBelowIsHighHalfOfProduct) {
  RandSeed = 0;
  for (const TStep& step : kFromZero) EXPECT_EQ(RandomBelow(10), step.below10);
  RandSeed = 0;
  for (const TStep& step : kFromZero) EXPECT_EQ(RandomBelow(1000000), step.below1e6);
}

TEST(SystemRandom, FloatIsNewStateTimesTwoToMinus32) {
  RandSeed = 0;
  for (const TStep& step : kFromZero) {
    const Extended x = RandomFloat();
    // Exact equality holds because a 32-bit state fits the mantissa and dividing by 2^32 changes
    // only the exponent.
    EXPECT_EQ(x, static_cast<Extended>(step.state) / 4294967296.0L);
  }
}

TEST(SystemRandom, LargestStateGivesFloatBelowOneAndTopInteger) {
  // 1298181734 * 134775813 + 1 = 2^32 - 1 (mod 2^32).
  RandSeed = 1298181734u;
  EXPECT_EQ(RandomFloat(), 1.0L - 0x1p-32L);
  RandSeed = 1298181734u;
  // (2^32 - 1) * 10 is 10 * 2^32 - 10, whose high half is 9, so the bound itself is not reached.
  EXPECT_EQ(RandomBelow(10), 9u);
  EXPECT_EQ(RandSeed, 0xFFFFFFFFu);
}

TEST(SystemRandom, RandomizeTakesTheCounterAndChangesBetweenCalls) {
  Randomize();
  const uint32_t first = RandSeed;
  uint32_t later = first;
  // Two readings may share their low 32 bits, so the seeding is repeated until the state differs,
  // at most 1000 times.
  for (int i = 0; i < 1000 && later == first; ++i) {
    Randomize();
    later = RandSeed;
  }
  EXPECT_NE(first, later);
}

// Multiplier, increment and width feed the reference and the single step, and must agree with the
// constants inside JumpRandSeed.
const TJumpingGenerator<uint32_t> kPlatformGenerator{JumpRandSeed, 134775813u, 1u, 32};

TEST(SystemRandom, JumpOfZeroStepsKeepsTheStateAndOneStepIsTheRule) {
  for (const TStep& step : kFromZero) {
    EXPECT_EQ(JumpRandSeed(step.state, 0), step.state);
    uint32_t stepped = step.state;
    AdvanceRandSeed(stepped);
    EXPECT_EQ(JumpRandSeed(step.state, 1), stepped);
  }
  // Entry 0 is the state after one draw, so entry 3 is the state after four.
  EXPECT_EQ(JumpRandSeed(0, 4), kFromZero[3].state);
}

// Stepping from 0 on, and around the period 2^32 and beyond, where k no longer fits 32 bits.
TEST(SystemRandom, JumpEqualsSteppingFromZeroToPastTheTwoToThe32) {
  for (const uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 2463534242u})
    ExpectJumpsFollowStepsInWindows(kPlatformGenerator, seed);
}

// The increment is odd and the multiplier minus 1 is divisible by 4, so the generator visits all
// 2^32 states before repeating, and 2^32 extra steps change nothing from any seed.
TEST(SystemRandom, FullPeriodOfTwoToThe32Steps) {
  for (const uint32_t seed : {0u, 7u, 0x80000000u})
    for (const uint64_t k : {uint64_t{0}, uint64_t{5}, uint64_t{1} << 40})
      EXPECT_EQ(JumpRandSeed(seed, k + (uint64_t{1} << 32)), JumpRandSeed(seed, k));
}

TEST(SystemRandom, RandomJumpsMatchTheClosedForm) {
  ExpectRandomJumpsMatchClosedForm(kPlatformGenerator, 20000);
}

}  // namespace
