#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "primes/primes.h"

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// base^exponent modulo 2^64 by GMP, read as a signed 64-bit value.
int64_t GmpPowerMod2To64(int64_t base, uint32_t exponent) {
  mpz_t b, m, r;
  mpz_init_set_si(b, base);
  mpz_init_set_ui(m, 1);
  mpz_mul_2exp(m, m, 64);
  mpz_init(r);
  mpz_powm_ui(r, b, exponent, m);  // non-negative residue below 2^64
  const auto bits = static_cast<uint64_t>(mpz_get_ui(r));
  mpz_clears(b, m, r, nullptr);
  return static_cast<int64_t>(bits);
}

struct TPowerCase {
  int64_t base;
  int64_t exponent;
  int64_t power;
};

constexpr TPowerCase kCases[] = {
    {2, 10, 1024},
    {7, 0, 1},
    {7, -1, 1},
    {0, 0, 1},
    {0, 5, 0},
    {-3, 3, -27},
    {2, 62, int64_t{1} << 62},
    {2, 63, kMin},                          // wraps to the sign bit
    {2, 64, 0},                             // wraps out entirely
    {-2, 63, kMin},
    {3, 39, 4052555153018976267},           // the largest power of 3 that fits
    {3, 40, -6289078614652622815},          // 3^40 - 2^64
    {3, 41, -420491770248316829},           // 3^41 mod 2^64, read as signed
    {kMax, 2, 1},
    {kMin, 2, 0},
    {-1, std::numeric_limits<int32_t>::max(), -1},
    {2, (int64_t{1} << 32) + 10, 1024},     // only the low 32 bits count
    {2, int64_t{1} << 31, 1},               // low 32 bits read as -2^31
    {3, kMin, 1},
    {3, kMax, 1},                           // low 32 bits read as -1
};

TEST(Int64Power, Cases) {
  for (const TPowerCase& c : kCases) {
    EXPECT_EQ(Int64Power(c.base, c.exponent), c.power) << c.base << "^" << c.exponent;
  }
}

// Random bases, small exponents against repeated unsigned multiplication, large ones against GMP.
TEST(Int64Power, WrapsLikeRepeatedMultiplication) {
  const uint64_t seed = 64;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> bases(kMin, kMax);
  std::uniform_int_distribution<int64_t> small_bases(-40, 40);
  std::uniform_int_distribution<uint32_t> large_exponents(0, std::numeric_limits<int32_t>::max());
  for (int i = 0; i < 2000; ++i) {
    const int64_t base = i % 2 == 0 ? bases(random) : small_bases(random);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", base " << base);
    uint64_t power = 1;
    for (int64_t e = 0; e <= 130; ++e) {
      ASSERT_EQ(Int64Power(base, e), static_cast<int64_t>(power)) << "exponent " << e;
      power *= static_cast<uint64_t>(base);
    }
    const uint32_t e = large_exponents(random);
    ASSERT_EQ(Int64Power(base, e), GmpPowerMod2To64(base, e)) << "exponent " << e;
  }
}

}  // namespace
