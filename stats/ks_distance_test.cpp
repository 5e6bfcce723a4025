/*
 * Checks the distance and its position on small samples worked by hand, then compares the sorted
 * one-pass result with a direct count on random samples. An empty sample must throw.
 */
#include "stats/ks_distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

struct TKsCase {
  const char* name;
  std::vector<Extended> sample;
  Extended D, position;
};

// The low cluster sorts to 0.1, 0.15, 0.2, 0.9, and its third value gives 3/4 - 0.2 = 0.55. In the
// low gap nothing lies below 0.6, so D = 0.6 - 0.
const TKsCase kKsCases[] = {
    {"one value in the middle", {0.5L}, 0.5L, 0.5L},
    {"all at zero: the step at 0", {0, 0, 0}, 1, 0},
    {"all at one: below the step at 1", {1, 1}, 1, 1},
    {"evenly spread midpoints", {0.875L, 0.125L, 0.625L, 0.375L}, 0.125L, 0.125L},
    {"a cluster low", {0.1L, 0.2L, 0.15L, 0.9L}, 0.55L, 0.2L},
    {"a gap low", {0.7L, 0.8L, 0.6L, 0.9L}, 0.6L, 0.6L},
    {"ties count as one step", {0.25L, 0.25L, 0.25L, 1}, 0.5L, 0.25L},
};

TEST(KsDistanceUniform, KnownSamples) {
  for (const TKsCase& c : kKsCases) {
    const TKsDistance ks = KsDistanceUniform(c.sample);
    EXPECT_NEAR(static_cast<double>(ks.D), static_cast<double>(c.D), 1e-15) << c.name;
    // The position is an element of the sample, not a computed value, so it must match exactly.
    EXPECT_EQ(ks.position, c.position) << c.name;
  }
}

// The empirical distribution evaluated straight from its definition at each sample value and
// just below it, where its steps make the gaps largest.
Extended BruteForceDistance(const std::vector<Extended>& sample) {
  const Extended n = static_cast<Extended>(sample.size());
  Extended D = 0;
  for (const Extended x : sample) {
    const auto atOrBelow = std::count_if(sample.begin(), sample.end(),
                                         [x](Extended v) { return v <= x; });
    const auto below = std::count_if(sample.begin(), sample.end(),
                                     [x](Extended v) { return v < x; });
    // Counting needs no sorting and gives tied values their whole step at once.
    D = std::max({D, static_cast<Extended>(atOrBelow) / n - x,
                  x - static_cast<Extended>(below) / n});
  }
  return D;
}

TEST(KsDistanceUniform, AgreesWithTheDefinitionOnRandomSamples) {
  // The fixed seed repeats the same samples on every run.
  std::mt19937_64 engine(20261222);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (const size_t n : {1u, 2u, 7u, 100u, 1000u}) {
    std::vector<Extended> sample(n);
    for (Extended& x : sample) x = uniform(engine);
    const TKsDistance ks = KsDistanceUniform(sample);
    // Exact equality holds because both sides divide the same counts by n and subtract the same
    // values.
    EXPECT_EQ(ks.D, BruteForceDistance(sample)) << n;
    EXPECT_NE(std::find(sample.begin(), sample.end(), ks.position), sample.end()) << n;
  }
}

TEST(KsDistanceUniform, EmptySampleIsRefused) {
  EXPECT_THROW(KsDistanceUniform({}), std::invalid_argument);
}

}  // namespace
