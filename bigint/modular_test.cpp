// Tests of ModPow, InvMod and Gcd: their fixed results and sign rules, aliasing, and GMP as the
// oracle (mpz_powm, mpz_invert, mpz_gcd) over random operands at two digit bases and at the
// sizes where Montgomery's form, its windows and Lehmer's steps switch, at every digit base.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bigint/test_fixture.h"

namespace {

using TModPowTest = TBigIntTest;
using TInvModTest = TBigIntTest;
using TGcdTest = TBigIntTest;
using TModularAcrossBasesTest = TBigIntTest;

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

TEST_F(TModPowTest, FixedResults) {
  for (const TModPowCase& c : kModPowCases) {
    TInteger x = Big(c.base);
    x.ModPow(Big(c.exponent), Big(c.modulus));
    EXPECT_EQ(x.ConvertToDecimalString(false), c.result)
        << c.base << "^" << c.exponent << " mod " << c.modulus;
    EXPECT_TRUE(IsNormal(x));
  }
}

TEST_F(TModPowTest, ExponentAndModulusMayBeSelf) {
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

class ModularOracle : public TBigIntBaseTest {};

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

TEST_F(TInvModTest, FixedResultsAndSignRules) {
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

TEST_F(TGcdTest, FixedResults) {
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

INSTANTIATE_TEST_SUITE_P(Bases, ModularOracle, ::testing::ValuesIn(kTestBases));

// ---- The fast paths at the sizes where they switch ---------------------------------------

// A random value of exactly `bits` bits.
TMpz RandomBits(std::mt19937_64& rng, int32_t bits) {
  TMpz z;
  for (int32_t i = 0; i < bits; i += 64) {
    mpz_mul_2exp(z.get(), z.get(), 64);
    mpz_add_ui(z.get(), z.get(), rng());
  }
  mpz_fdiv_r_2exp(z.get(), z.get(), bits);
  mpz_setbit(z.get(), bits - 1);
  return z;
}

// A random value of exactly `digits` decimal digits whose last digit is `last`.
TMpz RandomDigitsEndingIn(std::mt19937_64& rng, int32_t digits, int last) {
  std::string text(static_cast<size_t>(digits), '0');
  for (auto& c : text) c = static_cast<char>('0' + rng() % 10);
  if (text[0] == '0') text[0] = '1';
  text.back() = static_cast<char>('0' + last);
  return TMpz(text);
}

// The expected ModPow: |b|^e mod |m|, negated for a negative b and an odd e.
TMpz ExpectedModPow(const TMpz& b, const TMpz& e, const TMpz& m) {
  TMpz absB = b, absM = m, r;
  mpz_abs(absB.get(), absB.get());
  mpz_abs(absM.get(), absM.get());
  mpz_powm(r.get(), absB.get(), e.get(), absM.get());
  if (mpz_sgn(b.get()) < 0 && mpz_odd_p(e.get())) mpz_neg(r.get(), r.get());
  return r;
}

// Modulus sizes around the width of the working groups (one group of 8 digits or two;
// 10^8 groups up to 3688 digits, 10^7 groups above) and exponent bit lengths on both sides
// of each change of the window width (3/4, 24/25, 80/81, 240/241, 672/673, 1792/1793,
// 4608/4609 bits).
struct TSwitchCase {
  int32_t modulusDigits;
  std::vector<int32_t> exponentBits;
};
const TSwitchCase kSwitchCases[] = {
    {1, {1, 2, 3, 4, 5, 25}},   {8, {24, 25, 81}},       {9, {80, 81, 241}},
    {17, {240, 241, 4609}},     {60, {672, 673, 1792, 1793}}, {300, {1000}},
    {3688, {20, 81}},           {3689, {20, 81}},
};

class ModularSwitchOracle : public TBigIntBaseTest {};

// Last digits 1, 3, 7 and 9 take Montgomery's form; 5 and the even ones Barrett's reduction.
TEST_P(ModularSwitchOracle, ModPowAgreesWithGmpWhereItsMethodsSwitch) {
  std::mt19937_64 rng(TestSeed() + 21);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const TSwitchCase& c : kSwitchCases) {
    // The working groups do not depend on the digit base; at base 10 the set-up divisions of
    // the longest moduli would only slow the test down.
    if (DigitBase == 10 && c.modulusDigits > 1000) continue;
    for (const int32_t bits : c.exponentBits) {
      for (const int last : {1, 3, 7, 9, 5, 2, 0}) {
        TMpz m = RandomDigitsEndingIn(rng, c.modulusDigits, last);
        if (c.modulusDigits == 1 && last == 1) mpz_set_si(m.get(), -1);  // modulus -1
        if (mpz_sgn(m.get()) == 0) continue;  // modulus 0 is a fixed case above
        const TMpz e = RandomBits(rng, bits);
        // A base longer than the modulus, of either sign, and m - 1.
        TMpz b = RandomDigitsEndingIn(rng, c.modulusDigits + 7, static_cast<int>(rng() % 10));
        if (rng() % 2 == 0) mpz_neg(b.get(), b.get());
        for (const TMpz& base : {b, [&] {
               TMpz t = m;
               mpz_abs(t.get(), t.get());
               mpz_sub_ui(t.get(), t.get(), 1);
               return t;
             }()}) {
          TInteger x = FromMpz(base);
          x.ModPow(FromMpz(e), FromMpz(m));
          ASSERT_EQ(ToMpz(x).Text(), ExpectedModPow(base, e, m).Text())
              << c.modulusDigits << " digits ending in " << last << ", " << bits << " bits";
          ASSERT_TRUE(IsNormal(x));
        }
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

// Moduli with few non-zero digits: powers of ten (among them the powers of a working base,
// whose Barrett reciprocal is a power of the base itself), twice and five times them, powers
// of two, and their neighbours.
TEST_P(ModularSwitchOracle, ModPowAgreesWithGmpOnSparseModuli) {
  std::mt19937_64 rng(TestSeed() + 23);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const unsigned long k : {1ul, 2ul, 7ul, 8ul, 9ul, 16ul, 24ul, 40ul, 64ul, 150ul}) {
    TMpz tenK, twoK;
    mpz_ui_pow_ui(tenK.get(), 10, k);
    mpz_ui_pow_ui(twoK.get(), 2, k);
    std::vector<TMpz> moduli{tenK, twoK};
    for (const unsigned long f : {2ul, 5ul}) {
      moduli.emplace_back();
      mpz_mul_ui(moduli.back().get(), tenK.get(), f);
    }
    moduli.emplace_back();
    mpz_sub_ui(moduli.back().get(), tenK.get(), 1);
    moduli.emplace_back();
    mpz_add_ui(moduli.back().get(), tenK.get(), 1);
    for (const TMpz& m : moduli) {
      const TMpz b = RandomDigitsEndingIn(rng, static_cast<int32_t>(2 * k + 3), 7);
      const TMpz e = RandomBits(rng, 200);
      TInteger x = FromMpz(b);
      x.ModPow(FromMpz(e), FromMpz(m));
      ASSERT_EQ(ToMpz(x).Text(), ExpectedModPow(b, e, m).Text()) << "modulus " << m.Text();
      ASSERT_TRUE(IsNormal(x));
    }
  }
}

// A base that is a multiple of the modulus gives 0 (with Sign 0) on both paths.
TEST_P(ModularSwitchOracle, ModPowOfAMultipleOfTheModulusIsZero) {
  for (const char* m : {"1000003", "1000005", "1000004", "99999999999999999999999999999"}) {
    TInteger x = Big(m);
    x.Mult(Big("-123456789"));
    x.ModPow(Big("12345678901"), Big(m));
    EXPECT_TRUE(x.IsZero()) << m;
    EXPECT_TRUE(IsNormal(x)) << m;
  }
}

// Gcd and InvMod on pairs that drive Lehmer's steps to their limits: neighbouring Fibonacci
// numbers (every quotient 1, the longest runs of steps, up to the cofactor bound when they
// fit 18 digits), values of 17 to 19 digits (the leading part exact or not), a quotient too
// large for the leading digits (a long division), and common factors.
TEST_P(ModularSwitchOracle, GcdAndInvModAgreeWithGmpOnLehmersHardPairs) {
  std::mt19937_64 rng(TestSeed() + 22);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  std::vector<std::pair<TMpz, TMpz>> pairs;
  for (const unsigned long n : {80ul, 85ul, 88ul, 91ul, 500ul, 1500ul, 4800ul}) {
    TMpz f, g;
    mpz_fib2_ui(g.get(), f.get(), n);  // g = F(n), f = F(n - 1)
    pairs.emplace_back(g, f);
  }
  for (const int32_t digits : {17, 18, 19, 36, 37, 200}) {
    pairs.emplace_back(RandomDigitsEndingIn(rng, digits, 7), RandomDigitsEndingIn(rng, digits, 3));
    pairs.emplace_back(RandomDigitsEndingIn(rng, digits + 1, 9),
                       RandomDigitsEndingIn(rng, digits, 1));
  }
  for (const int32_t shift : {19, 40, 300}) {
    const TMpz b = RandomDigitsEndingIn(rng, 30, 3);
    TMpz a = b;
    mpz_mul_2exp(a.get(), a.get(), shift * 3);
    mpz_add_ui(a.get(), a.get(), 12345);
    pairs.emplace_back(a, b);
  }
  for (const int32_t digits : {20, 150}) {
    const TMpz g = RandomDigitsEndingIn(rng, digits, 0);  // factors 2 and 5 as well
    TMpz a = RandomDigitsEndingIn(rng, digits + 5, 6), b = RandomDigitsEndingIn(rng, digits, 5);
    mpz_mul(a.get(), a.get(), g.get());
    mpz_mul(b.get(), b.get(), g.get());
    pairs.emplace_back(a, b);
  }
  for (const auto& [a, b] : pairs) {
    for (const int signs : {0, 1, 2}) {
      TMpz sa = a, sb = b;
      if (signs == 1) mpz_neg(sa.get(), sa.get());
      if (signs == 2) mpz_neg(sb.get(), sb.get());
      for (const bool swapped : {false, true}) {
        const TMpz& x = swapped ? sb : sa;
        const TMpz& m = swapped ? sa : sb;
        TMpz gcd;
        mpz_gcd(gcd.get(), x.get(), m.get());
        TInteger g = FromMpz(x);
        g.Gcd(FromMpz(m));
        ASSERT_EQ(ToMpz(g).Text(), gcd.Text()) << a.Text() << ", " << b.Text();
        TMpz absX = x, absM = m, inverse;
        mpz_abs(absX.get(), absX.get());
        mpz_abs(absM.get(), absM.get());
        if (mpz_invert(inverse.get(), absX.get(), absM.get()) == 0) mpz_set_ui(inverse.get(), 0);
        if (mpz_sgn(x.get()) < 0) mpz_neg(inverse.get(), inverse.get());
        TInteger r = FromMpz(x);
        r.InvMod(FromMpz(m));
        ASSERT_EQ(ToMpz(r).Text(), inverse.Text()) << x.Text() << " mod " << m.Text();
        ASSERT_TRUE(IsNormal(r));
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, ModularSwitchOracle, ::testing::ValuesIn(kTestBases));

// Records created at an older digit base keep their base through ModPow (with a modulus
// coprime to 10), Gcd and InvMod; the values agree with those at the current base.
TEST_F(TModularAcrossBasesTest, ResultsKeepTheRecordsBase) {
  SetDigitBase(1000);
  TInteger x = Big("-98765432109876543210987654321");
  TInteger g = Big("123456789012345678901234567890");
  SetDigitBase(100000);
  const TInteger e = Big("1234567890123");
  const char* m = "1000000000000000000000000000057";
  TInteger r = x;
  r.ModPow(e, Big(m));
  EXPECT_EQ(r.Base, 1000);
  EXPECT_EQ(ToMpz(r).Text(), ExpectedModPow(ToMpz(x), ToMpz(e), TMpz(m)).Text());
  EXPECT_TRUE(IsNormal(r));
  TInteger d = g;
  d.Gcd(x);
  EXPECT_EQ(d.Base, 1000);
  TMpz gcd;
  mpz_gcd(gcd.get(), ToMpz(g).get(), ToMpz(x).get());
  EXPECT_EQ(ToMpz(d).Text(), gcd.Text());
  TInteger i = x;
  i.InvMod(Big(m));
  EXPECT_EQ(i.Base, 1000);
  TMpz inverse;
  mpz_invert(inverse.get(), TMpz("98765432109876543210987654321").get(), TMpz(m).get());
  mpz_neg(inverse.get(), inverse.get());
  EXPECT_EQ(ToMpz(i).Text(), inverse.Text());
  EXPECT_EQ(ScratchCount, 0);
}

}  // namespace
