#include "primes/trial_division.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMaxRoot = 3037000499;  // trunc(sqrt(2^63 - 1))

// The extended-precision root is the exact integer root next to every square, up to the top
// of int64, where a double-precision root would round up.
TEST(TruncSqrt, IsExactIntegerRoot) {
  const uint64_t seed = 20261222;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> roots(2, kMaxRoot);
  for (int i = 0; i < 100000; ++i) {
    const int64_t k = i < 16 ? kMaxRoot - i : roots(random);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", k = " << k);
    ASSERT_EQ(TruncSqrt(k * k), k);
    ASSERT_EQ(TruncSqrt(k * k - 1), k - 1);
    if (k < kMaxRoot) {
      ASSERT_EQ(TruncSqrt(k * k + 2 * k), k);  // (k + 1)^2 - 1
    }
  }
  EXPECT_EQ(TruncSqrt(kMax), kMaxRoot);
  EXPECT_EQ(TruncSqrt(0), 0);
  EXPECT_EQ(TruncSqrt(1), 1);
  EXPECT_THROW(TruncSqrt(-1), EInvalidOp);
  EXPECT_THROW(TruncSqrt(std::numeric_limits<int64_t>::min()), EInvalidOp);
}

}  // namespace
