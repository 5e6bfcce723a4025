/*
 * Compares the reciprocal division with the built-in / operator, over fixed edge divisors and
 * random ones and numerators up to 2^63 - 1.
 */
#include "app/bin_divider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

constexpr uint64_t kTopNumerator = (uint64_t{1} << 63) - 1;

TEST(TBinDivider, MatchesDivisionForEdgeAndRandomOperands) {
  std::mt19937_64 random(20261222);
  std::vector<uint64_t> divisors = {1, 2, 3, 7, 10, 100, 214748364, 21474836, 922337203685477580,
                                    92233720368547758, kTopNumerator, kTopNumerator / 2 + 1,
                                    uint64_t{1} << 62, (uint64_t{1} << 62) + 1};
  // Shifting by 1 to 63 leaves 63 down to 1 random bits, so divisors of every magnitude turn up;
  // the + 1 rules out zero.
  for (int i = 0; i < 200; ++i) divisors.push_back((random() >> (random() % 63 + 1)) + 1);
  for (const uint64_t d : divisors) {
    const TBinDivider divider(d);
    std::vector<uint64_t> numerators = {0, 1, d - 1, d, d + 1, kTopNumerator, kTopNumerator - 1};
    // The quotient steps from k - 1 to k between these two numerators, where a reciprocal rounded
    // wrongly would show first.
    for (uint64_t k = 1; k <= 10; ++k)
      if (d <= kTopNumerator / (k + 1)) numerators.insert(numerators.end(), {k * d - 1, k * d});
    for (int i = 0; i < 200; ++i) numerators.push_back(random() >> 1);
    for (const uint64_t n : numerators) {
      // For d = kTopNumerator the numerator d + 1 is 2^63, outside the range of Divide().
      if (n <= kTopNumerator) {
        ASSERT_EQ(divider.Divide(n), n / d) << n << " / " << d;
      }
    }
  }
}

}  // namespace
