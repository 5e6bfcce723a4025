// Tests of the division family: the sign rules of every method, division by zero, aliasing,
// the quotient-group estimate and its single correction, and GMP as the oracle over random
// operands of every size class and sign, at two digit bases.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

using TDivisionSignsTest = TBigIntTest;
using TDivisionByZeroTest = TBigIntTest;
using TDivisionAliasingTest = TBigIntTest;
using TDivisionMessagesTest = TBigIntTest;
using TDivisionKernelsTest = TBigIntTest;

using Division = void (TInteger::*)(const TInteger&, TInteger&);

// Quotient and remainder of the three conventions on +-7 by +-3.
struct TSignCase {
  int64_t x, y;
  int64_t truncQ, truncR, floorQ, floorR, euclidQ, euclidR;
};
constexpr TSignCase kSignCases[] = {
    {7, 3, 2, 1, 2, 1, 2, 1},
    {-7, 3, -2, -1, -3, 2, -3, 2},
    {7, -3, -2, 1, -3, -2, -2, 1},
    {-7, -3, 2, -1, 2, -1, 3, 2},
};

// The sign cases scaled: by 1 (one-group divisors) and by 10^20 (long division), so that the
// rules are checked for both kinds of divisor; remainders scale with them.
TEST_F(TDivisionSignsTest, EveryMethodFollowsItsConvention) {
  for (const char* scale : {"1", "100000000000000000000"}) {
    for (const TSignCase& c : kSignCases) {
      SCOPED_TRACE(testing::Message() << c.x << " by " << c.y << " scaled by " << scale);
      const TInteger s = Big(scale);
      const TInteger x = TInteger(c.x) * s;
      const TInteger y = TInteger(c.y) * s;
      auto check = [&](Division method, int64_t q, int64_t r) {
        TInteger quotient = x;
        TInteger remain;
        (quotient.*method)(y, remain);
        EXPECT_EQ(quotient, TInteger(q));
        EXPECT_EQ(remain, TInteger(r) * s);
        EXPECT_TRUE(IsNormal(quotient));
        EXPECT_TRUE(IsNormal(remain));
      };
      check(&TInteger::DivideRem, c.truncQ, c.truncR);
      check(&TInteger::DivideRemTrunc, c.truncQ, c.truncR);
      check(&TInteger::DivideRemFloor, c.floorQ, c.floorR);
      check(&TInteger::DivideRemEuclidean, c.euclidQ, c.euclidR);

      TInteger q = x;
      q.Divide(y);
      EXPECT_EQ(q, TInteger(c.truncQ));
      TInteger r = x;
      r.Modulo(y);
      EXPECT_EQ(r, TInteger(c.truncR) * s);
      int64_t y64 = 0;
      if (y.ConvertToInt64(y64)) {
        q = x;
        q.Divide(y64);
        EXPECT_EQ(q, TInteger(c.truncQ));
        r = x;
        r.Modulo(y64);
        EXPECT_EQ(r, TInteger(c.truncR) * s);
      }
    }
  }
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(ScratchCount, 0);
}

// Small cases whose results have a sign or a size worth pinning down.
struct TSmallCase {
  const char* x;
  const char* y;
  const char* quotient;
  const char* remainder;
};
constexpr TSmallCase kSmallCases[] = {
    {"-3", "100000", "0", "-3"},  // two-group divisor, smaller dividend
    {"-3", "5", "0", "-3"},
    {"-7", "2", "-3", "-1"},
    {"-7", "-2", "3", "-1"},
    {"-1", "2", "0", "-1"},
    {"123456789012345678901", "123456789012345678901", "1", "0"},
    {"123456789012345678901", "-123456789012345678901", "-1", "0"},
    {"-123456789012345678901", "1", "-123456789012345678901", "0"},
    {"123456789012345678901", "-1", "-123456789012345678901", "0"},
    {"123456789012345678901", "1000000000000", "123456789", "12345678901"},
    // Divisor top group B-1 (scale factor 1) and 1 (scale factor B/2).
    {"1000000000000000000000", "999991234567890", "1000008", "765502233456880"},
    {"1000000000000000000000", "100001", "9999900000999990", "10"},
};

TEST_F(TDivisionSignsTest, SmallCasesAndNormalForm) {
  for (const TSmallCase& c : kSmallCases) {
    SCOPED_TRACE(testing::Message() << c.x << " by " << c.y);
    TInteger q = Big(c.x);
    TInteger r;
    q.DivideRem(Big(c.y), r);
    EXPECT_EQ(q.ConvertToDecimalString(false), c.quotient);
    EXPECT_EQ(r.ConvertToDecimalString(false), c.remainder);
    EXPECT_TRUE(IsNormal(q));
    EXPECT_TRUE(IsNormal(r));
  }
  const TInteger floor = [] {
    TInteger q(-3);
    TInteger r;
    q.DivideRemFloor(TInteger(5), r);
    EXPECT_EQ(r, TInteger(2));
    return q;
  }();
  EXPECT_EQ(floor, TInteger(-1));
}

// Division by zero is no error: Divide leaves self, Modulo gives 0, the DivideRem forms give
// the dividend's magnitude and a zero remainder. No message.
TEST_F(TDivisionByZeroTest, GivesTheFixedResults) {
  for (const char* text : {"5", "-5", "-12345678901234567890", "0"}) {
    SCOPED_TRACE(text);
    const TInteger x = Big(text);
    TInteger magnitude = x;
    magnitude.AbsoluteValue();
    TInteger v = x;
    v.Divide(TInteger(0));
    EXPECT_EQ(v, x);
    v = x;
    v.Divide(int64_t{0});
    EXPECT_EQ(v, x);
    v = x;
    v.Modulo(TInteger(0));
    EXPECT_TRUE(v.IsZero());
    v = x;
    v.Modulo(int64_t{0});
    EXPECT_TRUE(v.IsZero());
    for (Division method : {&TInteger::DivideRem, &TInteger::DivideRemTrunc,
                            &TInteger::DivideRemFloor, &TInteger::DivideRemEuclidean}) {
      v = x;
      TInteger remain(77);
      (v.*method)(TInteger(0), remain);
      EXPECT_EQ(v, magnitude);
      EXPECT_TRUE(remain.IsZero());
      EXPECT_TRUE(IsNormal(remain));
    }
  }
  EXPECT_TRUE(messages.texts.empty());
}

// Self as the divisor, the divisor as the remainder target, and self as the remainder target
// (self then ends holding the remainder).
TEST_F(TDivisionAliasingTest, SelfAndRemainderMayBeOperands) {
  for (const char* text : {"-7", "123456789012345678901234567890", "-98765432109876543210"}) {
    SCOPED_TRACE(text);
    const TInteger x0 = Big(text);
    TInteger x = x0;
    x.Divide(x);
    EXPECT_EQ(x, TInteger(1));
    x = x0;
    x.Modulo(x);
    EXPECT_TRUE(x.IsZero());
    for (Division method : {&TInteger::DivideRem, &TInteger::DivideRemFloor,
                            &TInteger::DivideRemEuclidean}) {
      x = x0;
      TInteger r;
      (x.*method)(x, r);
      EXPECT_EQ(x, TInteger(1));
      EXPECT_TRUE(r.IsZero());
    }
  }
  // The divisor is the remainder target: its sign must be read before it is overwritten.
  const TInteger x0(-7);
  for (auto [method, q, r] : {std::tuple{&TInteger::DivideRem, -2, -1},
                              std::tuple{&TInteger::DivideRemFloor, -3, 2},
                              std::tuple{&TInteger::DivideRemEuclidean, -3, 2}}) {
    TInteger x = x0;
    TInteger y(3);
    (x.*method)(y, y);
    EXPECT_EQ(x, TInteger(q));
    EXPECT_EQ(y, TInteger(r));
  }
  // Self is the remainder target.
  for (auto [method, r] : {std::pair{&TInteger::DivideRem, -1}, std::pair{&TInteger::DivideRemFloor, 2},
                           std::pair{&TInteger::DivideRemEuclidean, 2}}) {
    TInteger x = x0;
    (x.*method)(TInteger(3), x);
    EXPECT_EQ(x, TInteger(r));
  }
  EXPECT_EQ(ScratchCount, 0);
}

// A one-group divisor whose group is not positive (a record out of normal form) shows
// "Division Overflow" and leaves the dividend as the quotient.
TEST_F(TDivisionMessagesTest, NonPositiveOneGroupDivisorShowsDivisionOverflow) {
  TInteger bad;
  bad.fDigits = {-5};
  bad.Sign = 1;
  TInteger x = Big("123456789012");
  TInteger r;
  x.DivideRem(bad, r);
  ASSERT_EQ(TakeMessages(), std::vector<std::string>{"Division Overflow"});
  EXPECT_EQ(x, Big("123456789012"));
  EXPECT_EQ(ScratchCount, 0);
}

// The groups of a value, as a GMP integer.
TMpz GroupsToMpz(bigint::TConstGroups g, int64_t B) {
  TMpz z;
  for (size_t i = g.size(); i-- > 0;) {
    mpz_mul_si(z.get(), z.get(), B);
    mpz_add_ui(z.get(), z.get(), static_cast<unsigned long>(g[i]));
  }
  return z;
}

// The long-division kernel against GMP at every digit base, with divisors from 2 groups to
// a few past the estimate's window (where the window starts reading below the dividend's
// lowest group), quotients from 1 group on, divisors with top group 1 and B-1, dividends
// q v + (v - 1), and the lazy bound at its default and at its least (8 B^2), where the
// working remainder is carried every few rows.
TEST_F(TDivisionKernelsTest, LongDivisionAgreesWithGmpAtEveryBase) {
  std::mt19937_64 rng(TestSeed());
  for (const int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    const int64_t B = base;
    for (const int64_t bound : {bigint::kDivisionLazyBound, 8 * B * B}) {
      SCOPED_TRACE(testing::Message() << "base " << B << ", bound " << bound << ", "
                                      << "seed " << TestSeed());
      for (int trial = 0; trial < 240; ++trial) {
        const int32_t n = 2 + trial % 24;
        const int32_t quotientGroups = 1 + (trial / 24) * 7 % 40;
        const auto kind = static_cast<TOperandKind>(trial % 4);
        const TInteger v = RandomOperand(rng, n, kind, false, base);
        TInteger u = RandomOperand(rng, quotientGroups, TOperandKind::Random, false, base);
        u.Mult(v);
        TInteger vMinus1 = v;
        vMinus1.Subtract(1);
        if (trial % 3 == 0) {
          u.Add(vMinus1);
        } else {
          u.Add(RandomOperand(rng, n, TOperandKind::Random, false, base));
        }
        const size_t m = u.fDigits.size();
        std::vector<int64_t> q(m - v.fDigits.size() + 1, -7), r(v.fDigits.size(), -7),
            work(m + 1, -7);
        bigint::LongDivideGroups(u.fDigits, v.fDigits, q, r, work, B, bound);
        TMpz mq, mr;
        mpz_tdiv_qr(mq.get(), mr.get(), GroupsToMpz(u.fDigits, B).get(),
                    GroupsToMpz(v.fDigits, B).get());
        for (const int64_t g : q) ASSERT_TRUE(g >= 0 && g < B) << "quotient group " << g;
        for (const int64_t g : r) ASSERT_TRUE(g >= 0 && g < B) << "remainder group " << g;
        ASSERT_EQ(GroupsToMpz(q, B).Text(), mq.Text()) << n << " groups, trial " << trial;
        ASSERT_EQ(GroupsToMpz(r, B).Text(), mr.Text()) << n << " groups, trial " << trial;
      }
    }
  }
}

// x := the quotient and remainder of GMP's truncated, floored or Euclidean division.
struct TExpected {
  TMpz q, r;
};
TExpected GmpDivision(const TMpz& x, const TMpz& y, int convention) {
  TExpected e;
  if (convention == 0) {
    mpz_tdiv_qr(e.q.get(), e.r.get(), x.get(), y.get());
  } else if (convention == 1 || mpz_sgn(y.get()) > 0) {
    mpz_fdiv_qr(e.q.get(), e.r.get(), x.get(), y.get());
  } else {
    mpz_cdiv_qr(e.q.get(), e.r.get(), x.get(), y.get());  // Euclidean for a negative divisor
  }
  return e;
}

class DivisionOracle : public TBigIntBaseTest {};

// Every convention against GMP over operands of all size classes, kinds and signs, including
// dividends q y + (y - 1), whose quotient groups often need the correction.
TEST_P(DivisionOracle, AgreesWithGmp) {
  TOperands operands(static_cast<uint64_t>(GetParam()));
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  constexpr int32_t kSizes[] = {1, 2, 3, 7, 40, 130, 1200};
  const Division methods[] = {&TInteger::DivideRem, &TInteger::DivideRemFloor,
                              &TInteger::DivideRemEuclidean};
  for (const int32_t ySize : kSizes) {
    for (const int32_t qSize : kSizes) {
      if (ySize * qSize > 200000) continue;
      for (int signs = 0; signs < 4; ++signs) {
        SCOPED_TRACE(testing::Message() << ySize << " by " << qSize << " groups, signs " << signs);
        const TInteger y = operands.Next(ySize, (signs & 2) != 0);
        TInteger x = operands.Next(qSize, (signs & 1) != 0) * y;
        if (signs % 2 == 0) {  // q y + (y - 1) with the dividend's sign
          TInteger yMinus1 = y;
          yMinus1.AbsoluteValue();
          yMinus1.Subtract(1);
          if (x.IsNegative()) yMinus1.ChangeSign();
          x.Add(yMinus1);
        } else {
          x.Add(operands.Next(ySize, x.IsNegative()) % y);
        }
        const TMpz mx = ToMpz(x), my = ToMpz(y);
        for (int convention = 0; convention < 3; ++convention) {
          const TExpected e = GmpDivision(mx, my, convention);
          TInteger q = x;
          TInteger r;
          (q.*methods[convention])(y, r);
          ASSERT_EQ(ToMpz(q).Text(), e.q.Text()) << "convention " << convention;
          ASSERT_EQ(ToMpz(r).Text(), e.r.Text()) << "convention " << convention;
          ASSERT_TRUE(IsNormal(q));
          ASSERT_TRUE(IsNormal(r));
          if (convention == 0) {
            TInteger d = x;
            d.Divide(y);
            ASSERT_EQ(d, q);
            TInteger m = x;
            m.Modulo(y);
            ASSERT_EQ(m, r);
          }
        }
      }
    }
  }
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(ScratchCount, 0);
}

// The 64-bit forms against GMP, for divisors around the group base, the 64-bit extremes
// (-2^63 included) and the halving path.
TEST_P(DivisionOracle, SixtyFourBitDivisorsAgreeWithGmp) {
  TOperands operands(static_cast<uint64_t>(GetParam()) + 1);
  const int64_t B = DigitBase;
  const int64_t kMin = std::numeric_limits<int64_t>::min();
  const int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t divisors[] = {1,     -1,       2,        -2,         3,    B - 1,   -(B - 1),
                              B,     -B,       B + 1,    1000000000000,  -1000000000000,
                              kMax,  kMin,     kMin + 1, 9007199254740993};
  for (const int32_t size : {1, 2, 4, 5, 60}) {
    for (const int64_t d : divisors) {
      for (const bool negative : {false, true}) {
        SCOPED_TRACE(testing::Message() << size << " groups by " << d << ", seed " << TestSeed());
        const TInteger x = operands.Next(size, negative);
        TMpz md;
        mpz_set_si(md.get(), d);
        const TExpected e = GmpDivision(ToMpz(x), md, 0);
        TInteger q = x;
        q.Divide(d);
        EXPECT_EQ(ToMpz(q).Text(), e.q.Text());
        TInteger r = x;
        r.Modulo(d);
        EXPECT_EQ(ToMpz(r).Text(), e.r.Text());
        q = x;
        const int64_t r64 = bigint::DivideRemInt64(q, d);
        EXPECT_EQ(ToMpz(q).Text(), e.q.Text());
        EXPECT_EQ(std::to_string(r64), e.r.Text());
        EXPECT_TRUE(IsNormal(q));
        // The TInteger form with the same divisor agrees.
        TInteger qi = x;
        qi.Divide(TInteger(d));
        EXPECT_EQ(qi, q);
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, DivisionOracle, ::testing::ValuesIn(kTestBases));

TEST_F(TDivisionKernelsTest, HalvingKeepsTheSign) {
  for (const auto& [text, half] : {std::pair{"100001", "50000"}, std::pair{"-3", "-1"},
                                   std::pair{"-1", "0"}, std::pair{"10000000000", "5000000000"}}) {
    TInteger x = Big(text);
    bigint::HalveMagnitude(x);
    EXPECT_EQ(x.ConvertToDecimalString(false), half);
    EXPECT_TRUE(IsNormal(x));
  }
}

}  // namespace
