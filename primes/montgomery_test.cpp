#include "primes/montgomery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// The plain references: 128-bit products and remainders.
uint64_t MulMod(uint64_t a, uint64_t b, uint64_t n) {
  return static_cast<uint64_t>(static_cast<TUint128>(a) * b % n);
}

uint64_t PowMod(uint64_t a, uint64_t e, uint64_t n) {
  uint64_t r = 1 % n;
  for (a %= n; e != 0; e >>= 1) {
    if (e & 1) r = MulMod(r, a, n);
    a = MulMod(a, a, n);
  }
  return r;
}

// Small moduli, moduli about 2^32, around 2^63 (where a + b passes 2^63) and at the top of 64
// bits (where a + b passes 2^64 and the high halves of the products come close to n).
constexpr uint64_t kModuli[] = {3,
                                5,
                                9,
                                1000003,
                                4294967291,
                                4294967297,
                                (uint64_t{1} << 63) - 25,
                                (uint64_t{1} << 63) + 1,
                                (uint64_t{1} << 63) + 29,
                                18446744073709551557u,  // the largest 64-bit prime
                                18446744073709551615u};

// Products, sums and powers in Montgomery form are the forms of the plain results, for random
// operands and for the extremes 0, 1 and n - 1.
TEST(Montgomery, AgreesWithPlainRemainders) {
  const uint64_t seed = 1303;
  std::mt19937_64 random(seed);
  for (const uint64_t n : kModuli) {
    const TMontgomery mod(n);
    ASSERT_EQ(mod.Modulus(), n);
    ASSERT_EQ(mod.One(), mod.ToForm(1)) << "n = " << n;
    std::uniform_int_distribution<uint64_t> residues(0, n - 1);
    for (int i = 0; i < 3000; ++i) {
      const uint64_t a = i < 3 ? (i == 2 ? n - 1 : uint64_t(i)) : residues(random);
      const uint64_t b = i < 3 ? n - 1 : residues(random);
      const uint64_t e = random();
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", n = " << n << ", a = " << a
                                      << ", b = " << b << ", e = " << e);
      const uint64_t fa = mod.ToForm(a), fb = mod.ToForm(b);
      ASSERT_LT(fa, n);
      ASSERT_EQ(mod.Multiply(fa, fb), mod.ToForm(MulMod(a, b, n)));
      ASSERT_EQ(mod.Add(fa, fb), mod.ToForm(static_cast<uint64_t>((TUint128{a} + b) % n)));
      ASSERT_EQ(mod.Power(fa, e), mod.ToForm(PowMod(a, e, n)));
    }
    EXPECT_EQ(mod.Power(mod.ToForm(2), 0), mod.One());
    EXPECT_EQ(mod.ToForm(n), 0u);
  }
}

}  // namespace
