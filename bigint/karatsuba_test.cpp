#include <random>
#include <string>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

using TKaratsubaTest = TBigIntTest;

struct TCarryCase {
  std::vector<int64_t> groups;
  int64_t base;
  std::vector<int64_t> carried;
  int64_t carryOut;
};

const TCarryCase kCarryCases[] = {
    {{-1, 0, 1}, 10, {9, 9, 0}, 0},
    {{25, 17, 0}, 10, {5, 9, 1}, 0},
    {{-100001, 2, 0}, 100000, {99999, 0, 0}, 0},
    {{0, 0, -1}, 10, {0, 0, 9}, -1},
    {{99, 99}, 10, {9, 8}, 10},
    {{-10, 1}, 10, {0, 0}, 0},
};

TEST_F(TKaratsubaTest, DoCarryRoundsTowardMinusInfinity) {
  for (auto c : kCarryCases) {
    const int64_t carry = bigint::DoCarry(bigint::TGroups(c.groups), c.base);
    EXPECT_EQ(c.groups, c.carried);
    EXPECT_EQ(carry, c.carryOut);
  }
}

// The normalised product of a and b (n groups each, a power of two) by KaratsubaMulExact, or
// of a squared by KaratsubaSqrExact, as a record at base B.
TInteger ExactProduct(const TInteger& a, const TInteger* b, size_t n, int32_t depth) {
  std::vector<int64_t> ga(a.fDigits);
  ga.resize(n, 0);
  std::vector<int64_t> gb(b != nullptr ? b->fDigits : a.fDigits);
  gb.resize(n, 0);
  std::vector<int64_t> work(6 * n, 0);
  const int64_t carry = b != nullptr
                            ? bigint::KaratsubaMulExact(ga, gb, work, a.Base, depth)
                            : bigint::KaratsubaSqrExact(ga, work, a.Base, depth);
  EXPECT_EQ(carry, 0);
  TInteger p = 0;
  p.Base = a.Base;
  p.fDigits.assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(2 * n));
  p.Sign = 1;
  bigint::Trim(p);
  return p;
}

class TKaratsubaExact : public TBigIntBaseTest {};

// The normalising levels, forced below their real starting depth so that short operands
// exercise them: every depth from 0 (normalised down to the base case) up must agree.
TEST_P(TKaratsubaExact, NormalisingLevelsAgreeWithGmpAtEveryDepth) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  for (const size_t n : {size_t{128}, size_t{256}, size_t{1024}}) {
    for (const auto kind : {TOperandKind::Random, TOperandKind::AllMax, TOperandKind::ZeroRuns}) {
      for (const int32_t depth : {0, 1, 2, 6}) {
        SCOPED_TRACE(std::to_string(n) + " groups, " + KindName(kind) + ", depth " +
                     std::to_string(depth));
        const int32_t la = static_cast<int32_t>(n) - (depth % 2);  // also below the padding
        const TInteger a = RandomOperand(rng, la, kind, false, GetParam());
        const TInteger b = RandomOperand(rng, static_cast<int32_t>(n), kind, false, GetParam());
        const TMpz za = ToMpz(a);
        const TMpz zb = ToMpz(b);
        TMpz want;
        mpz_mul(want.get(), za.get(), zb.get());
        ExpectValue(ExactProduct(a, &b, n, depth), want);
        mpz_mul(want.get(), za.get(), za.get());
        ExpectValue(ExactProduct(a, nullptr, n, depth), want);
      }
    }
  }
}

// The longest operands of the plain recursion and the shortest beyond it, with the largest
// groups (the worst products) and random ones: exact, with no message.
TEST_P(TKaratsubaExact, ProductsAroundTheExactDepthAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  const int32_t depth = bigint::KaratsubaExactDepth(GetParam(), false);
  ASSERT_EQ(bigint::KaratsubaExactDepth(GetParam(), true), depth);
  const int32_t plainLimit = 64 << depth;  // padded length of the deepest plain recursion
  for (const int32_t groups : {plainLimit, plainLimit + 1}) {
    for (const auto kind : {TOperandKind::AllMax, TOperandKind::Random}) {
      SCOPED_TRACE(std::to_string(groups) + " groups, " + KindName(kind));
      const TInteger a = RandomOperand(rng, groups, kind, true, GetParam());
      const TInteger b = RandomOperand(rng, groups, kind, false, GetParam());
      const TMpz za = ToMpz(a);
      const TMpz zb = ToMpz(b);
      TMpz want;
      TInteger x = a;
      x.FastMult(b);
      mpz_mul(want.get(), za.get(), zb.get());
      ExpectValue(x, want);
      x = a;
      x.FastSquare();
      mpz_mul(want.get(), za.get(), za.get());
      ExpectValue(x, want);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, TKaratsubaExact, ::testing::ValuesIn(kTestBases));

TEST_F(TKaratsubaTest, ExactDepthCoversTheUsualLengths) {
  // Every base runs at least 4096 padded groups (20480 decimal digits at the default base)
  // through the plain recursion before a normalising level is needed.
  for (const int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    EXPECT_GE(bigint::KaratsubaExactDepth(base, false), 6) << base;
    EXPECT_GE(bigint::KaratsubaExactDepth(base, true), 6) << base;
  }
}

}  // namespace
