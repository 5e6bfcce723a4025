/*
 * Checks the record behind the big integers field by field: its sign, its groups (least
 * significant first) and the base they are cut at. Tables pair inputs with fixed results, and
 * traces name the failing row. Several tests write Sign, fDigits or Base directly to reach padded,
 * freed or never created states that ordinary assignment does not leave behind. Expected groups
 * assume base 100000 at the start of a test; where another base is wanted, it is set before the
 * values are built, because a record keeps the base it was created with.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

using TRepresentationTest = TBigIntTest;

struct TInt64Case {
  int64_t value;
  int32_t sign;
  std::vector<int64_t> groups;  // at base 100000, group 0 first
};

// The rows sit on the edges: 99999 is the last value of one group and 100000 the first of two. The
// lowest group of -2^63 is 75808, one more than that of -(2^63 - 1), so a magnitude lost to
// overflow would show.
const TInt64Case kInt64Cases[] = {
    {0, 0, {0}},
    {99999, 1, {99999}},
    {100000, 1, {0, 1}},
    {-7, -1, {7}},
    {kMax64, 1, {75807, 68547, 37203, 9223}},
    {-kMax64, -1, {75807, 68547, 37203, 9223}},
    {kMin64, -1, {75808, 68547, 37203, 9223}},
};

TEST_F(TRepresentationTest, AssignFromInt64GivesTheGroupsExactly) {
  for (const auto& c : kInt64Cases) {
    SCOPED_TRACE(c.value);
    TInteger x;
    x.Assign(c.value);
    EXPECT_EQ(x.Sign, c.sign);
    EXPECT_EQ(x.fDigits, c.groups);
    EXPECT_EQ(x.Base, 100000);
    const TInteger converted = c.value;  // the implicit conversion builds the same record
    EXPECT_TRUE(SameRecord(converted, x)) << Describe(converted);
    TInteger created;
    created.Create(c.value);
    EXPECT_TRUE(SameRecord(created, x)) << Describe(created);
  }
}

TEST_F(TRepresentationTest, DefaultConstructedIsAValidZeroAndCopiesShareNothing) {
  const TInteger zero;
  EXPECT_EQ(NormalFormDefect(zero), "");
  EXPECT_TRUE(zero.IsZero());
  EXPECT_EQ(zero.Base, DigitBase);

  TInteger a = 123456789;
  TInteger b = a;
  // 123456789 is held as {56789, 1234}; writing to the copy's group 0 would change a as well if
  // the two shared storage.
  b.fDigits[0] = 1;
  EXPECT_EQ(a.fDigits[0], 56789);
}

// A record never created (Sign 0, no groups, Base 0) assigned from a record takes the
// source's base and value, whether or not that base is DigitBase, without going through
// decimal text in a base of 0.
TEST_F(TRepresentationTest, AssignIntoANeverCreatedRecordAdoptsTheSourcesBase) {
  UseBase(1000);
  const TInteger atThousand = -1234567;
  // The first source keeps base 1000 after this switch, so the loop covers a source at the current
  // digit base and one at a different base.
  UseBase(100000);
  const TInteger atDefault = 1234567890123;
  for (const TInteger* source : {&atThousand, &atDefault}) {
    SCOPED_TRACE(Describe(*source));
    TInteger blank;
    // The constructor has already made a valid zero, so the blank state has to be written by hand.
    blank.Sign = 0;
    blank.fDigits.clear();
    blank.Base = 0;
    blank.Assign(*source);
    EXPECT_TRUE(SameRecord(blank, *source)) << Describe(blank);
  }
}

TEST_F(TRepresentationTest, SmallAssignmentsKeepTheBase) {
  TInteger x = 5;
  x.Base = 1000;  // as if created under an older digit base
  // Changing Base does not regroup anything, so the groups are rewritten to match it.
  x.fDigits = {5};
  // The value lies outside -999 .. 999 and so takes the path that splits it into several groups.
  bigint::AssignSmall(x, -1234567);
  EXPECT_EQ(x.Base, 1000);
  EXPECT_EQ(x.Sign, -1);
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{567, 234, 1}));
  x.AssignOne();
  EXPECT_EQ(x.Base, 1000);
  EXPECT_TRUE(x.IsPositive());
  x.AssignZero();
  EXPECT_EQ(x.Base, 1000);
  EXPECT_EQ(NormalFormDefect(x), "");
}

TEST_F(TRepresentationTest, SignOperations) {
  TInteger x = -42;
  x.AbsoluteValue();
  EXPECT_EQ(x.GetSign(), 1);
  x.ChangeSign();
  EXPECT_TRUE(x.IsNegative());
  EXPECT_FALSE(x.IsPositive());
  x.SetSign(17);
  EXPECT_EQ(x.Sign, 1);
  x.SetSign(-3);
  EXPECT_EQ(x.Sign, -1);
  x.SetSign(0);  // the groups are not looked at
  EXPECT_TRUE(x.IsZero());
  EXPECT_EQ(x.fDigits, std::vector<int64_t>{42});

  TInteger zero = 0;
  // Negating a sign of 0 gives 0 again, so zero never turns negative.
  zero.ChangeSign();
  zero.AbsoluteValue();
  EXPECT_EQ(zero.Sign, 0);
}

struct TCompareCase {
  const char* a;
  const char* b;
  int32_t expected;
};

// At base 100000 the value 10000000000 is {0, 0, 1} against {0, 1}, so the sizes settle it.
// 123456789012 is {89012, 34567, 12}, and the rows with equal sizes differ at its lowest or its
// top group, the two ends of the scan.
const TCompareCase kCompareCases[] = {
    {"-5", "3", -1},
    {"3", "-5", 1},
    {"0", "0", 0},
    {"-5", "-3", -1},
    {"-3", "-5", 1},
    {"10000000000", "100000", 1},           // decided by the group count
    {"-10000000000", "-100000", -1},
    {"123456789012", "123456789012", 0},
    {"123456789012", "123456789013", -1},   // differs in group 0 only
    {"223456789012", "123456789012", 1},    // differs in the top group only
    {"0", "-1", 1},
    {"0", "1", -1},
};

TEST_F(TRepresentationTest, CompareOrdersBySignThenMagnitude) {
  for (const auto& c : kCompareCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    TInteger a;
    TInteger b;
    a.Assign(c.a);
    b.Assign(c.b);
    EXPECT_EQ(a.Compare(b), c.expected);
    EXPECT_EQ(b.Compare(a), -c.expected);
    EXPECT_EQ(a.Compare(a), 0);
    int64_t bValue = 0;
    // Every b in the table must fit 64 bits, because the row is repeated through the integer
    // overload with the same expected result.
    ASSERT_TRUE(b.ConvertToInt64(bValue));
    EXPECT_EQ(a.Compare(bValue), c.expected);
  }
}

TEST_F(TRepresentationTest, CompareWorksAcrossBases) {
  TInteger old;
  old.Assign("-123456789");
  // The first record stays at base 100000 while the next is built at base 1000, so their groups
  // cannot be compared directly.
  SetDigitBase(1000);
  TInteger current;
  current.Assign("-123456788");
  EXPECT_EQ(old.Compare(current), -1);
  EXPECT_EQ(current.Compare(old), 1);
  current.Subtract(1);
  EXPECT_EQ(old.Compare(current), 0);
  EXPECT_EQ(old.Compare(-123456789), 0);
  EXPECT_EQ(old.Compare(-99999), -1);  // one group at base 100000, two at base 1000
}

TEST_F(TRepresentationTest, CompareWithInt64CoversTheWholeRange) {
  TInteger x;
  x.Assign("-9223372036854775808");
  // Comparing with -2^63 works although ConvertToInt64 rejects that value: the integer is turned
  // into groups, not the record into an integer.
  EXPECT_EQ(x.Compare(kMin64), 0);
  EXPECT_EQ(x.Compare(kMax64), -1);
  x.Assign("9223372036854775808");
  EXPECT_EQ(x.Compare(kMax64), 1);
}

struct TDigitCountCase {
  const char* value;
  int32_t digits;
};

const TDigitCountCase kDigitCountCases[] = {
    {"0", 0}, {"7", 1}, {"99999", 5}, {"100000", 6}, {"-100000", 6},
    {"12345678901234567890", 20},
};

TEST_F(TRepresentationTest, DigitCount) {
  for (const auto& c : kDigitCountCases) {
    TInteger x;
    x.Assign(c.value);
    EXPECT_EQ(x.DigitCount(), c.digits) << c.value;
  }
  TInteger padded = 123;
  bigint::SetGroupCount(padded, 3);  // untrimmed: the zero top group counts full
  // The groups are {123, 0, 0}: the two lower ones count 5 digits each and the zero on top none.
  EXPECT_EQ(padded.DigitCount(), 10);
}

TEST_F(TRepresentationTest, IsOddLooksAtTheLowestGroup) {
  // 100000 is {0, 1}, so an odd top group must not make the value odd.
  const std::pair<const char*, bool> cases[] = {
      {"100001", true}, {"100000", false}, {"-3", true}, {"0", false}, {"99999", true}};
  for (const auto& [value, odd] : cases) {
    TInteger x;
    x.Assign(value);
    EXPECT_EQ(x.IsOdd(), odd) << value;
  }
}

struct TInt64ConversionCase {
  const char* text;
  bool converts;
  int64_t value;
};

// The limit applies to the magnitude, so both signs stop at 2^63 - 1 and -2^63 does not convert.
const TInt64ConversionCase kInt64ConversionCases[] = {
    {"9223372036854775807", true, kMax64},
    {"-9223372036854775807", true, -kMax64},
    {"9223372036854775808", false, 0},
    {"-9223372036854775808", false, 0},
    {"100000000000000000000000", false, 0},
    {"0", true, 0},
    {"-100000", true, -100000},
};

TEST_F(TRepresentationTest, ConvertToInt64Limits) {
  for (const auto& c : kInt64ConversionCases) {
    SCOPED_TRACE(c.text);
    TInteger x;
    x.Assign(c.text);
    const TInteger before = x;
    // The marker 4711 shows that a failed conversion leaves the output as it was.
    int64_t n = 4711;
    EXPECT_EQ(x.ConvertToInt64(n), c.converts);
    EXPECT_EQ(n, c.converts ? c.value : 4711);
    EXPECT_TRUE(SameRecord(x, before));
  }
}

TEST_F(TRepresentationTest, ConvertToInt64AtOtherBases) {
  // The same value takes 19 groups at base 10 and 4 at base 1000000, so the overflow test runs
  // with very different steps.
  for (const int32_t base : {10, 1000000}) {
    SetDigitBase(base);
    TInteger x = -kMax64;
    int64_t n = 0;
    EXPECT_TRUE(x.ConvertToInt64(n));
    EXPECT_EQ(n, -kMax64);
  }
}

TEST_F(TRepresentationTest, AFreedRecordCountsAsZero) {
  TInteger x = 123456789;
  x.Free();
  EXPECT_TRUE(x.fDigits.empty());
  EXPECT_EQ(x.Base, 100000);
  EXPECT_TRUE(x.IsZero());
  EXPECT_FALSE(x.IsOdd());
  EXPECT_EQ(x.DigitCount(), 0);
  EXPECT_EQ(x.ConvertToDecimalString(true), "0");
  EXPECT_EQ(x.Compare(0), 0);
  // The signs 0 and -1 already decide this, before any group is read.
  EXPECT_EQ(x.Compare(-1), 1);
  int64_t n = 9;
  EXPECT_TRUE(x.ConvertToInt64(n));
  // With no groups to add up the sum stays 0, and it still replaces the 9.
  EXPECT_EQ(n, 0);

  TInteger y = 77;
  // Both records have the same base, so the empty groups are copied and then trimmed to a single
  // zero.
  y.Assign(x);  // as a source it is zero
  EXPECT_EQ(NormalFormDefect(y), "");
  EXPECT_TRUE(y.IsZero());

  x.Assign(5);  // any assignment makes it usable again
  EXPECT_EQ(x.fDigits, std::vector<int64_t>{5});
}

TEST_F(TRepresentationTest, TrimDropsTopZerosAndFixesTheSignOfZero) {
  TInteger x = 7;
  x.fDigits = {7, 0, 0};
  bigint::Trim(x);
  EXPECT_EQ(x.fDigits, std::vector<int64_t>{7});
  EXPECT_EQ(x.Sign, 1);
  // Sign is still 1 from before, so Trim has to clear it once only a zero group is left.
  x.fDigits = {0, 0};
  bigint::Trim(x);
  EXPECT_EQ(NormalFormDefect(x), "");
  EXPECT_EQ(x.Sign, 0);
  x.fDigits.clear();
  bigint::Trim(x);
  EXPECT_EQ(NormalFormDefect(x), "");
}

TEST_F(TRepresentationTest, CompareAbsIgnoresSigns) {
  TInteger a = -5;
  TInteger b = 3;
  EXPECT_EQ(bigint::CompareAbs(a, b), 1);
  EXPECT_EQ(bigint::CompareAbs(b, a), -1);
  b.Assign(-5);
  EXPECT_EQ(bigint::CompareAbs(a, b), 0);
  a.Assign(100000);
  // The groups are {0, 1} against {5}: the size decides, although the lowest group is smaller.
  EXPECT_EQ(bigint::CompareAbs(a, b), 1);  // more groups
}

}  // namespace
