// Tests of ModPow, InvMod and Gcd: their fixed results and sign rules, aliasing, and GMP as the
// oracle (mpz_powm, mpz_invert, mpz_gcd) over random operands at two digit bases.

#include <gtest/gtest.h>

#include <cstdint>

#include "bigint/ops_test_support.h"

namespace {

struct TModPowCase {
  const char *base, *exponent, *modulus, *result;
};
constexpr TModPowCase kModPowCases[] = {
    {"4", "13", "497", "445"},
    {"4", "13", "-497", "445"},  // the modulus's sign has no effect
    {"-2", "3", "5", "-3"},      // the truncated remainder keeps the base's sign
    {"-2", "2", "5", "4"},
    {"1000", "1", "7", "6"},     // exponent 1: self mod m
    {"-1000", "1", "7", "-6"},
    {"5", "0", "1", "1"},        // exponent 0 gives 1, also with modulus 1
    {"5", "0", "0", "1"},
    {"5", "3", "0", "5"},        // modulus 0 leaves self unchanged
    {"5", "-3", "7", "5"},       // a negative exponent leaves self unchanged
    {"123456789", "1000000000000000000000", "1", "0"},
};

TEST(ModPow, FixedResults) {
  for (const TModPowCase& c : kModPowCases) {
    TInteger x = Big(c.base);
    x.ModPow(Big(c.exponent), Big(c.modulus));
    EXPECT_EQ(x.ConvertToDecimalString(false), c.result)
        << c.base << "^" << c.exponent << " mod " << c.modulus;
    EXPECT_TRUE(IsNormal(x));
  }
}

TEST(ModPow, ExponentAndModulusMayBeSelf) {
  TInteger x(12345);
  x.ModPow(x, TInteger(1000003));
  TMpz expected;
  mpz_set_ui(expected.get(), 12345);
  mpz_powm(expected.get(), expected.get(), expected.get(), TMpz("1000003").get());
  EXPECT_EQ(ToMpz(x).Text(), expected.Text());
  TInteger y(12345);
  y.ModPow(TInteger(3), y);  // 12345^3 mod 12345
  EXPECT_TRUE(y.IsZero());
  EXPECT_EQ(ScratchCount, 0);
}

class ModularOracle : public TAtBase {};

// Positive bases against mpz_powm; a negative base gives the negated result when the exponent
// is odd.
TEST_P(ModularOracle, ModPowAgreesWithGmp) {
  TOperands operands(3);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t mSize : {1, 2, 5, 24}) {
    for (const int32_t bSize : {1, 3, 30}) {
      for (const int32_t eSize : {1, 2, 6}) {
        for (const bool negative : {false, true}) {
          const TInteger b = operands.Next(bSize, negative);
          const TInteger e = operands.Next(eSize, false);
          const TInteger m = operands.Next(mSize, negative);  // the sign of m has no effect
          TMpz absB = ToMpz(b), expected;
          mpz_abs(absB.get(), absB.get());
          mpz_powm(expected.get(), absB.get(), ToMpz(e).get(), ToMpz(m).get());
          if (negative && e.IsOdd()) mpz_neg(expected.get(), expected.get());
          TInteger x = b;
          x.ModPow(e, m);
          ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << mSize << " " << bSize << " " << eSize;
          ASSERT_TRUE(IsNormal(x));
        }
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

struct TInvModCase {
  int64_t x, m, result;
};
constexpr TInvModCase kInvModCases[] = {
    {3, 7, 5},  {-3, 7, -5}, {2, 7, 4},  {-2, 7, -4}, {3, -7, 5}, {-3, -7, -5}, {6, 9, 0},
    {0, 7, 0},  {7, 0, 0},   {5, 1, 0},  {5, -1, 0},  {14, 7, 0}, {1, 7, 1},    {-1, 7, -1},
    {10, 7, 5}, {-10, 7, -5},
};

TEST(InvMod, FixedResultsAndSignRules) {
  for (const TInvModCase& c : kInvModCases) {
    TInteger x(c.x);
    x.InvMod(TInteger(c.m));
    EXPECT_EQ(x, TInteger(c.result)) << c.x << " mod " << c.m;
    EXPECT_TRUE(IsNormal(x));
  }
  TInteger x(3);
  x.InvMod(x);  // 3 modulo 3 has no inverse
  EXPECT_TRUE(x.IsZero());
  EXPECT_EQ(ScratchCount, 0);
}

// Against mpz_invert: a positive self gives the inverse in 1 .. |M|-1, a negative one the
// negated inverse of its magnitude; no inverse gives 0.
TEST_P(ModularOracle, InvModAgreesWithGmp) {
  TOperands operands(4);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  int inverses = 0;
  for (const int32_t mSize : {1, 2, 4, 20, 60}) {
    for (const int32_t xSize : {1, 3, 20, 70}) {
      for (int signs = 0; signs < 4; ++signs) {
        const TInteger x = operands.Next(xSize, (signs & 1) != 0);
        TInteger m = operands.Next(mSize, (signs & 2) != 0);
        if (signs == 1) m.Subtract(m.IsOdd() ? 0 : 1);  // odd moduli have more inverses
        TMpz absX = ToMpz(x), absM = ToMpz(m), expected;
        mpz_abs(absX.get(), absX.get());
        mpz_abs(absM.get(), absM.get());
        if (mpz_cmp_ui(absM.get(), 1) == 0 ||
            mpz_invert(expected.get(), absX.get(), absM.get()) == 0) {
          mpz_set_ui(expected.get(), 0);
        } else {
          ++inverses;
        }
        if (x.IsNegative()) mpz_neg(expected.get(), expected.get());
        TInteger r = x;
        r.InvMod(m);
        ASSERT_EQ(ToMpz(r).Text(), expected.Text()) << xSize << " mod " << mSize;
        ASSERT_TRUE(IsNormal(r));
      }
    }
  }
  EXPECT_GT(inverses, 20);
  EXPECT_EQ(ScratchCount, 0);
}

struct TGcdCase {
  int64_t a, b, gcd;
};
constexpr TGcdCase kGcdCases[] = {
    {12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {-12, -18, 6}, {12, 0, 0},
    {0, 12, 0},  {0, 0, 0},    {7, 7, 7},    {-7, 7, 7},    {1, 99999999999, 1},
};

TEST(Gcd, FixedResults) {
  for (const TGcdCase& c : kGcdCases) {
    TInteger x(c.a);
    x.Gcd(TInteger(c.b));
    EXPECT_EQ(x, TInteger(c.gcd)) << c.a << ", " << c.b;
    TInteger y(c.a);
    y.Gcd(c.b);
    EXPECT_EQ(y, TInteger(c.gcd)) << c.a << ", " << c.b << " (64-bit form)";
    EXPECT_TRUE(IsNormal(x));
  }
  TInteger x(-30);
  x.Gcd(x);
  EXPECT_EQ(x, TInteger(30));
}

// Against mpz_gcd, over operands with a common factor and without.
TEST_P(ModularOracle, GcdAgreesWithGmp) {
  TOperands operands(5);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t aSize : {1, 2, 8, 50, 300}) {
    for (const int32_t bSize : {1, 3, 50, 200}) {
      for (int signs = 0; signs < 4; ++signs) {
        const TInteger common = operands.Next(1 + (aSize + bSize) % 7, false);
        const TInteger a = operands.Next(aSize, (signs & 1) != 0) * (signs < 2 ? common : TInteger(1));
        const TInteger b = operands.Next(bSize, (signs & 2) != 0) * (signs < 2 ? common : TInteger(1));
        TMpz expected;
        mpz_gcd(expected.get(), ToMpz(a).get(), ToMpz(b).get());
        TInteger x = a;
        x.Gcd(b);
        ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << aSize << ", " << bSize;
        ASSERT_TRUE(IsNormal(x));
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, ModularOracle, testing::ValuesIn(kTestBases));

}  // namespace
