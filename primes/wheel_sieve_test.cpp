#include "primes/wheel_sieve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <primesieve.hpp>
#include <vector>

namespace {

// The primes up to limit by primesieve.
std::vector<int64_t> PrimesieveUpTo(int64_t limit) {
  std::vector<int64_t> primes;
  if (limit >= 2) primesieve::generate_primes(limit, &primes);
  return primes;
}

// The sieve appends to what the vector holds already.
void ExpectPrimesUpTo(int64_t limit) {
  std::vector<int64_t> primes = {-1};
  AppendPrimesUpTo(limit, primes);
  std::vector<int64_t> expected = PrimesieveUpTo(limit);
  expected.insert(expected.begin(), -1);
  ASSERT_EQ(primes, expected) << "limit = " << limit;
}

// Every limit up to a few wheel turns past 17^2, where the first prime beyond the pattern
// begins to sieve.
TEST(WheelSieve, SmallLimitsMatchPrimesieve) {
  for (int64_t limit = -2; limit <= 400; ++limit) ExpectPrimesUpTo(limit);
}

// Limits on both sides of segment edges, of the last byte of a segment and of the first byte of
// the next, and of the pattern's period of 30 * 1001 numbers.
TEST(WheelSieve, LimitsAtSegmentAndPatternEdgesMatchPrimesieve) {
  constexpr int64_t kEdges[] = {30 * 1001, 30 * 2002, kWheelSieveSegmentSpan,
                                2 * kWheelSieveSegmentSpan, 3 * kWheelSieveSegmentSpan,
                                21 * kWheelSieveSegmentSpan};
  constexpr int64_t kOffsets[] = {-61, -31, -30, -29, -2, -1, 0, 1, 2, 29, 30, 31, 61};
  for (const int64_t edge : kEdges) {
    for (const int64_t offset : kOffsets) ExpectPrimesUpTo(edge + offset);
  }
}

// The table's own range: every prime up to the first one above 10^6, over three segments.
TEST(WheelSieve, TableRangeMatchesPrimesieve) {
  ExpectPrimesUpTo(1000003);
  ExpectPrimesUpTo(1000002);
}

}  // namespace
