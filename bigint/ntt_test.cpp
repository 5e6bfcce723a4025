// Tests of the number-theoretic transform products: the kernel against the schoolbook one,
// the largest coefficients at a long length, and the lengths the transform takes. (Mult and
// Square on both sides of the length from which they use it: multiply_test.cpp.)

#include <random>
#include <string>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

// A record at base B holding the groups (normalised, without zero groups at the top).
TInteger FromGroups(std::vector<int64_t> groups, int64_t B, int32_t sign) {
  TInteger x;
  x.Base = static_cast<int32_t>(B);
  x.fDigits = std::move(groups);
  x.Sign = sign;
  bigint::Trim(x);
  return x;
}

const TOperandKind kKinds[] = {TOperandKind::Random, TOperandKind::AllMax, TOperandKind::ZeroRuns,
                               TOperandKind::TopOne};

class TNttKernel : public TBigIntBaseTest {};

// NttMultiply and NttSquare against the schoolbook rows, from one group up and at unequal
// lengths, over every kind of operand.
TEST_P(TNttKernel, AgreesWithTheSchoolbookProduct) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed() + 31);
  const int64_t B = GetParam();
  for (const auto& [la, lb] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1},
                               std::pair{3, 3}, std::pair{17, 5}, std::pair{64, 64},
                               std::pair{65, 63}, std::pair{1, 300}, std::pair{250, 251}}) {
    for (const auto kind : kKinds) {
      SCOPED_TRACE(std::to_string(la) + " x " + std::to_string(lb) + ", " + KindName(kind));
      const TInteger a = RandomOperand(rng, la, kind, false, GetParam());
      const TInteger b = RandomOperand(rng, lb, kind, false, GetParam());
      TInteger want = a;
      bigint::SchoolbookMult(want, b);
      const TInteger product = FromGroups(bigint::NttMultiply(a.fDigits, b.fDigits, B), B, 1);
      EXPECT_TRUE(IsNormal(product));
      EXPECT_TRUE(SameRecord(product, want)) << Describe(product) << " vs " << Describe(want);
      TInteger square = a;
      bigint::SchoolbookSquare(square);
      EXPECT_TRUE(SameRecord(FromGroups(bigint::NttSquare(a.fDigits, B), B, 1), square));
    }
  }
  EXPECT_TRUE(bigint::NttMultiply(std::vector<int64_t>{0}, std::vector<int64_t>{5}, B).empty());
}

INSTANTIATE_TEST_SUITE_P(Bases, TNttKernel, ::testing::ValuesIn(kTestBases));

using TNttTest = TBigIntTest;

// 10^n.
TInteger PowerOfTen(int64_t n) {
  std::string text(static_cast<size_t>(n) + 1, '0');
  text[0] = '1';
  return Big(text);
}

// The coefficients 10^9 - 1 make every sum of the convolution the largest its length allows:
// (10^k - 1)^2 = 10^(2k) - 2 10^k + 1 and (10^k - 1)(10^m - 1) = 10^(k+m) - 10^k - 10^m + 1,
// at a length of 2^18 coefficients.
TEST_F(TNttTest, LargestCoefficientsAtALongLengthAreExact) {
  for (const int32_t base : {100000, 1000000}) {
    UseBase(base);
    const int64_t k = 9 * (int64_t{1} << 17);
    const int64_t m = k - 7 * GroupDigits;
    TInteger a = PowerOfTen(k);
    a.Subtract(1);
    TInteger b = PowerOfTen(m);
    b.Subtract(1);
    TInteger want = PowerOfTen(2 * k);
    want.Subtract(PowerOfTen(k));
    want.Subtract(PowerOfTen(k));
    want.Add(1);
    TInteger x = a;
    x.Square();
    EXPECT_EQ(x.Compare(want), 0);
    EXPECT_TRUE(IsNormal(x));
    want = PowerOfTen(k + m);
    want.Subtract(PowerOfTen(k));
    want.Subtract(PowerOfTen(m));
    want.Add(1);
    x = a;
    x.Mult(b);
    EXPECT_EQ(x.Compare(want), 0);
    EXPECT_TRUE(IsNormal(x));
  }
}

// The transform takes products up to 2^23 coefficients of nine digits, at every base alike.
TEST_F(TNttTest, TakesLengthsUpToItsLongestTransform) {
  for (const auto& [base, digits] : {std::pair<int64_t, int64_t>{10, 1}, {1000, 3}, {1000000, 6}}) {
    const auto groups = [&](int64_t decimalDigits) {
      return static_cast<size_t>(decimalDigits / digits);
    };
    EXPECT_TRUE(bigint::NttApplies(groups(9000), groups(9000), base));
    EXPECT_TRUE(bigint::NttApplies(groups(9 * 4000000), groups(9 * 4000000), base)) << base;
    EXPECT_FALSE(bigint::NttApplies(groups(9 * 4300000), groups(9 * 4300000), base)) << base;
  }
}

}  // namespace
