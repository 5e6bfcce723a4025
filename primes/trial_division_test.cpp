#include "primes/trial_division.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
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

struct TWheelCase {
  int64_t top;
  int64_t base;  // the largest odd multiple of 15 not above top + 2
};

constexpr TWheelCase kWheels[] = {
    {1000003, 1000005}, {49999, 49995}, {43, 45}, {28, 15}, {13, 15},
};

// The wheel yields exactly the numbers above its base that are prime to 30, in order.
TEST(Wheel, YieldsNumbersPrimeTo30AboveBase) {
  for (const TWheelCase& c : kWheels) {
    TWheel wheel(c.top);
    for (int64_t n = c.base + 1; n < c.base + 3000; ++n) {
      if (std::gcd(n, int64_t{30}) != 1) continue;
      ASSERT_EQ(wheel.Candidate(), n) << "top = " << c.top;
      wheel.Next();
    }
  }
}

}  // namespace
