/*
 * Checks that Add and Subtract change a TInteger in place to the exact result and leave their
 * operand alone. Fixed cases compare decimal text and, where the text cannot tell, the groups
 * themselves; their group values hold for base 100000, which the records here start with. The
 * parameterised suite then repeats random sums for the bases in kTestBases, with GMP computing the
 * expected value from operands converted before the call. Its operands come from one generator
 * seeded by TestSeed, so the order of the draws decides which values a seed gives.
 */
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bigint/test_fixture.h"

namespace {

using TAddSubtractTest = TBigIntTest;

// Operands and results as decimal text: sum is a + b, difference is a - b. Results are compared as
// strings, so they must be written as the formatter does, with no plus sign or leading zeros, and
// zero as "0".
struct TSumCase {
  const char* a;
  const char* b;
  const char* sum;
  const char* difference;
};

const TSumCase kSumCases[] = {
    {"99999", "1", "100000", "99998"},
    {"-5", "5", "0", "-10"},
    {"5", "-7", "-2", "12"},
    {"0", "-3", "-3", "3"},
    {"-3", "0", "-3", "-3"},
    {"0", "0", "0", "0"},
    {"100000", "1", "100001", "99999"},  // one borrow
    {"1000000000000000", "1", "1000000000000001", "999999999999999"},  // borrow across zeros
    {"3", "5", "8", "-2"},
    {"-3", "-5", "-8", "2"},
    {"9999999999", "1", "10000000000", "9999999998"},  // carry through all groups
    {"-10000000000", "1", "-9999999999", "-10000000001"},
    {"123456789012345", "-123456789012345", "0", "246913578024690"},
};

TEST_F(TAddSubtractTest, SumsAndDifferences) {
  for (const auto& c : kSumCases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    TInteger a;
    TInteger b;
    a.Assign(c.a);
    b.Assign(c.b);
    // Add and Subtract both read b, and the comparison after the second call covers the two of
    // them.
    const TInteger bBefore = b;
    TInteger sum = a;
    sum.Add(b);
    EXPECT_EQ(sum.ConvertToDecimalString(false), c.sum);
    // The decimal text skips zero groups at the top, so a result left untrimmed would still pass
    // the text comparison; this check is what catches it.
    EXPECT_EQ(NormalFormDefect(sum), "");
    TInteger difference = a;
    difference.Subtract(b);
    EXPECT_EQ(difference.ConvertToDecimalString(false), c.difference);
    EXPECT_EQ(NormalFormDefect(difference), "");
    EXPECT_TRUE(SameRecord(b, bBefore));
  }
}

// Looks at the stored groups, group 0 being the lowest, because equal text does not prove equal
// layout.
TEST_F(TAddSubtractTest, GroupLayoutOfACarryAndABorrow) {
  TInteger x = 99999;
  // 99999 is the largest group at base 100000, so the sum leaves 0 there and carries 1 into a new
  // group.
  x.Add(1);
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{0, 1}));
  x.Assign(1000000000000000);
  // 10^15 is {0, 0, 0, 1}. The borrow runs through three zero groups, turns each into 99999 and
  // empties the top group, which must then be dropped.
  x.Subtract(1);
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{99999, 99999, 99999}));
}

// Here the operand is the record being written, so a group must not be overwritten while its old
// value is still needed.
TEST_F(TAddSubtractTest, AnOperandMayBeSelf) {
  TInteger x;
  x.Assign("-123456789012345678901");
  x.Add(x);
  EXPECT_EQ(x.ConvertToDecimalString(false), "-246913578024691357802");
  x.Subtract(x);
  // Equal magnitudes cancel in every group, and the result must still be a proper zero record, not
  // a row of zero groups.
  EXPECT_EQ(NormalFormDefect(x), "");
  EXPECT_TRUE(x.IsZero());
}

TEST_F(TAddSubtractTest, SixtyFourBitOperandsAreExactAtTheLimits) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct TCase {
    int64_t start;
    int64_t operand;
    const char* sum;
    const char* difference;
  };
  // The expected values are text because most of them do not fit in 64 bits. The minimum has no
  // positive counterpart in int64_t: 0 - kMin is 9223372036854775808, one above kMax, so
  // subtracting by negating the operand first would overflow.
  const TCase cases[] = {
      {0, kMin, "-9223372036854775808", "9223372036854775808"},
      {kMin, kMin, "-18446744073709551616", "0"},
      {kMax, kMax, "18446744073709551614", "0"},
      {1, kMin, "-9223372036854775807", "9223372036854775809"},
      {-1, kMax, "9223372036854775806", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " and " + std::to_string(c.operand));
    TInteger sum = c.start;
    sum.Add(c.operand);
    EXPECT_EQ(sum.ConvertToDecimalString(false), c.sum);
    TInteger difference = c.start;
    difference.Subtract(c.operand);
    EXPECT_EQ(difference.ConvertToDecimalString(false), c.difference);
    EXPECT_EQ(NormalFormDefect(difference), "");
  }
}

TEST_F(TAddSubtractTest, OperandsOfAnOlderBaseAreConverted) {
  TInteger old;
  old.Assign("123456789");
  // Affects records set up from here on; old keeps base 100000, so the two operands below differ
  // in base.
  SetDigitBase(1000);
  TInteger x = 1;
  x.Add(old);
  EXPECT_EQ(x.Base, 1000);
  // 1 + 123456789 = 123456790, split into groups of three digits from the right. The result stays
  // in the base of the record being changed, not that of the operand.
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{790, 456, 123}));
  old.Subtract(x);  // computed in old's own base
  EXPECT_EQ(old.Base, 100000);
  EXPECT_EQ(old.ConvertToDecimalString(false), "-1");
}

// Sizes of the randomised sums, as (groups of a, groups of b).
const std::pair<int32_t, int32_t> kSumSizes[] = {
    {1, 1}, {1, 2}, {2, 1}, {3, 3}, {5, 17}, {17, 5}, {64, 64}, {100, 99}, {1000, 1000},
    {1000, 3}, {3, 1000}, {4000, 3999},
};

class TAddSubtractOracle : public TBigIntBaseTest {};

// Runs every pairing of sizes, operand kinds and signs: 12 * 4 * 4 * 4 = 768 operand pairs for
// each base.
TEST_P(TAddSubtractOracle, AgreesWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  const int32_t base = GetParam();
  const TOperandKind kinds[] = {TOperandKind::Random, TOperandKind::AllMax,
                                TOperandKind::ZeroRuns, TOperandKind::TopOne};
  for (const auto& [la, lb] : kSumSizes) {
    for (const auto kindA : kinds) {
      for (const auto kindB : kinds) {
        // Bit 0 makes a negative and bit 1 makes b negative, so 2 stands for a positive a and a
        // negative b.
        for (const int signs : {0, 1, 2, 3}) {
          SCOPED_TRACE(std::to_string(la) + "/" + std::to_string(lb) + " groups, " +
                       KindName(kindA) + "/" + KindName(kindB) + ", signs " +
                       std::to_string(signs));
          const TInteger a = RandomOperand(rng, la, kindA, (signs & 1) != 0, base);
          const TInteger b = RandomOperand(rng, lb, kindB, (signs & 2) != 0, base);
          const TMpz za = ToMpz(a);
          const TMpz zb = ToMpz(b);
          TMpz want;
          const TInteger bBefore = b;

          TInteger sum = a;
          sum.Add(b);
          mpz_add(want.get(), za.get(), zb.get());
          ExpectValue(sum, want);

          TInteger difference = a;
          difference.Subtract(b);
          mpz_sub(want.get(), za.get(), zb.get());
          ExpectValue(difference, want);

          EXPECT_TRUE(SameRecord(b, bBefore));
        }
      }
    }
  }
}

TEST_P(TAddSubtractOracle, SixtyFourBitFormsAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  std::uniform_int_distribution<int64_t> any(std::numeric_limits<int64_t>::min(),
                                             std::numeric_limits<int64_t>::max());
  for (int32_t i = 0; i < 300; ++i) {
    // Cycles through 1 to 9 groups, so the 64-bit operand meets both shorter and longer records.
    const int32_t groups = 1 + i % 9;
    const TInteger a = RandomOperand(rng, groups, TOperandKind::Random, i % 2 == 0, GetParam());
    // Every third operand spans the whole 64-bit range. The others lie in -999 .. 999, as the
    // remainder keeps the sign of the drawn value.
    const int64_t v = i % 3 == 0 ? any(rng) : any(rng) % 1000;
    const TMpz za = ToMpz(a);
    // Goes through text because GMP's own signed setters take a long, which is narrower than 64
    // bits on some platforms.
    const TMpz zv(std::to_string(v));
    TMpz want;
    TInteger sum = a;
    sum.Add(v);
    mpz_add(want.get(), za.get(), zv.get());
    ExpectValue(sum, want);
    TInteger difference = a;
    difference.Subtract(v);
    mpz_sub(want.get(), za.get(), zv.get());
    ExpectValue(difference, want);
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, TAddSubtractOracle, ::testing::ValuesIn(kTestBases));

}  // namespace
