/*
 * Pins the sequences of known seeds, the restart on a negative seed and the exponential deviate's
 * link to the uniform draw. The table is shared between tests, so each one begins with a negative
 * seed.
 */
#include "rng/subtractive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/extended_testing.h"

namespace {

struct TSeedCase {
  int32_t seed;
  std::vector<int> firstDraws;  // in units of 2.5e-7
};

// The last seed is the lowest int32_t, which takes the negative branch of the seed reduction.
const TSeedCase kSeedCases[] = {
    {-15, {383090, 2472503, 2477998, 1419847, 2513478}},
    {-1, {134118, 927393, 3638192}},
    {-2147483648, {31324, 1628548, 2327655}},
};

TEST(SubtractiveUniform, FirstDrawsOfKnownSeeds) {
  for (const TSeedCase& c : kSeedCases) {
    int32_t seed = c.seed;
    for (const int units : c.firstDraws) {
      EXPECT_EQ(SubtractiveUniform(seed), units * 2.5e-7L) << c.seed;
      // Staying at 1 keeps later draws from rebuilding the table.
      EXPECT_EQ(seed, 1);
    }
  }
}

TEST(SubtractiveUniform, NegativeSeedRestartsTheSequence) {
  int32_t seed = -15;
  SubtractiveUniform(seed);
  // Runs through the 55-entry table several times, so the restart must replace every entry.
  for (int i = 0; i < 500; ++i) SubtractiveUniform(seed);
  seed = -15;
  EXPECT_EQ(SubtractiveUniform(seed), 383090 * 2.5e-7L);
  EXPECT_EQ(SubtractiveUniform(seed), 2472503 * 2.5e-7L);
}

TEST(ExponentialDeviate, IsMinusLnOfTheUniformDraw) {
  int32_t seed = -15;
  EXPECT_TRUE(NearExtended(ExponentialDeviate(seed), 2.34577969L, 1e-8L));
  // The second deviate matches the second uniform draw, so each deviate uses up exactly one.
  EXPECT_TRUE(NearExtended(ExponentialDeviate(seed), -std::log(2472503 * 2.5e-7L), 1e-18L));
}

}  // namespace
