/*
 * Checks the in-place products Mult and FastMult and the squares Square and FastSquare of
 * TInteger, first against fixed decimal results, then against GMP on random operands at each base
 * of kTestBases. The oracle tests that multiply two TIntegers go through ExpectProduct, which
 * works on a copy of the first operand, so one pair of operands serves several methods in turn.
 * Operands are drawn from generators seeded through TestSeed, and the traces name sizes and kinds,
 * so that a failing case can be found again.
 */
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

using TMultiplyTest = TBigIntTest;

struct TProductCase {
  const char* a;
  const char* b;
  const char* product;
};

// 99999 is the largest group at base 100000, so its square exercises the carry into a second
// group. A zero product must come out as "0" even when the other factor is negative.
const TProductCase kProductCases[] = {
    {"99999", "99999", "9999800001"},
    {"123456789", "0", "0"},
    {"0", "-5", "0"},
    {"-3", "4", "-12"},
    {"-3", "-4", "12"},
    {"1", "-98765432109876543210", "-98765432109876543210"},
    {"9999999999", "9999999999", "99999999980000000001"},
};

TEST_F(TMultiplyTest, Products) {
  for (const auto& c : kProductCases) {
    SCOPED_TRACE(std::string(c.a) + " * " + c.b);
    TInteger a;
    TInteger b;
    a.Assign(c.a);
    b.Assign(c.b);
    for (const bool fast : {false, true}) {
      // The product overwrites its receiver, so each method starts from a fresh copy of a.
      TInteger p = a;
      if (fast) {
        p.FastMult(b);
      } else {
        p.Mult(b);
      }
      EXPECT_EQ(p.ConvertToDecimalString(false), c.product);
      EXPECT_EQ(NormalFormDefect(p), "");
    }
  }
  TInteger x = 99999;
  x.Mult(x);
  // Groups are stored lowest first: 99999^2 = 9999800001 = 99998 * 100000 + 1, hence 1 before
  // 99998.
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{1, 99998}));
}

struct TSquareCase {
  const char* a;
  const char* square;
};

const TSquareCase kSquareCases[] = {
    {"-7", "49"}, {"0", "0"}, {"99999", "9999800001"}, {"-100000", "10000000000"},
    {"9999999999", "99999999980000000001"},
};

TEST_F(TMultiplyTest, Squares) {
  for (const auto& c : kSquareCases) {
    SCOPED_TRACE(c.a);
    for (const bool fast : {false, true}) {
      TInteger x;
      x.Assign(c.a);
      if (fast) {
        x.FastSquare();
      } else {
        x.Square();
      }
      EXPECT_EQ(x.ConvertToDecimalString(false), c.square);
      EXPECT_EQ(NormalFormDefect(x), "");
    }
  }
}

// The factor is a 64-bit value, but the product is text because it can leave that range: -1 times
// the smallest int64_t is 9223372036854775808, one more than the largest.
struct TInt64ProductCase {
  const char* a;
  int64_t factor;
  const char* product;
};

const TInt64ProductCase kInt64ProductCases[] = {
    {"123456789", 2147483647, "265121435488629483"},    // one pass
    {"123456789", 2147483648, "265121435612086272"},    // through a TInteger
    {"123456789", -2147483647, "-265121435488629483"},
    {"123456789", -2147483648, "-265121435612086272"},
    {"-5", -1, "5"},
    {"5", 0, "0"},
    {"0", 7, "0"},
    {"99999999999999999999", 2147483647, "214748364699999999997852516353"},  // carry groups
    {"3", std::numeric_limits<int64_t>::min(), "-27670116110564327424"},
    {"-1", std::numeric_limits<int64_t>::min(), "9223372036854775808"},
    {"2", std::numeric_limits<int64_t>::max(), "18446744073709551614"},
};

TEST_F(TMultiplyTest, SixtyFourBitFactorsAgreeWithTheTIntegerForm) {
  for (const auto& c : kInt64ProductCases) {
    SCOPED_TRACE(std::string(c.a) + " * " + std::to_string(c.factor));
    TInteger x;
    x.Assign(c.a);
    // Copied before the product below changes x, so both forms start from the same value.
    TInteger viaTInteger = x;
    x.Mult(c.factor);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.product);
    EXPECT_EQ(NormalFormDefect(x), "");
    viaTInteger.Mult(TInteger(c.factor));
    EXPECT_TRUE(SameRecord(x, viaTInteger)) << Describe(viaTInteger);
  }
}

TEST_F(TMultiplyTest, ManyGroupsTimesTheLargestOnePassFactorAtEveryBase) {
  // Sixty is divisible by 1 through 6, so at each of the bases below the nines fill whole groups,
  // each holding base - 1: twelve groups of 99999 at base 100000, ten of 999999 at base 1000000.
  const std::string nines(60, '9');
  TMpz want(nines);
  mpz_mul_ui(want.get(), want.get(), 2147483647);
  for (const int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SCOPED_TRACE(base);
    // The base must be set before x is created, because a record keeps the base it was created at.
    SetDigitBase(base);
    TInteger x;
    x.Assign(nines);
    x.Mult(2147483647);
    ExpectValue(x, want);
    x.Assign(nines);
    x.Mult(-1);
    EXPECT_EQ(x.ConvertToDecimalString(false), "-" + nines);
  }
}

// Schoolbook, Karatsuba and transform lengths at the default base.
TEST_F(TMultiplyTest, AnOperandMayBeSelf) {
  std::mt19937_64 rng(TestSeed());
  for (const int32_t groups : {3, 90, 300, 1300}) {
    const TInteger a = RandomOperand(rng, groups, TOperandKind::Random, true, DigitBase);
    TMpz want;
    const TMpz za = ToMpz(a);
    mpz_mul(want.get(), za.get(), za.get());
    TInteger x = a;
    x.Mult(x);
    ExpectValue(x, want);
    // x holds the square by now and has to be reset before the second method.
    x = a;
    x.FastMult(x);
    ExpectValue(x, want);
  }
}

// The four ways to multiply, each checked against GMP on the same operands.
enum class TProduct { Mult, FastMult, Square, FastSquare };

// Without a default case, compilers can warn when a new enumerator has no name here; the final
// return covers values outside the enumeration.
const char* ProductName(TProduct p) {
  switch (p) {
    case TProduct::Mult: return "Mult";
    case TProduct::FastMult: return "FastMult";
    case TProduct::Square: return "Square";
    case TProduct::FastSquare: return "FastSquare";
  }
  return "?";
}

// Checks a times b (or a squared) against GMP, and that b keeps its value and group count.
void ExpectProduct(TProduct how, const TInteger& a, const TInteger& b) {
  SCOPED_TRACE(ProductName(how));
  const TMpz za = ToMpz(a);
  const TMpz zb = ToMpz(b);
  TMpz want;
  // Taken before the product so that a change to b shows up in the last check. Since x is a
  // separate object, passing the same record as a and b does not test aliasing; AnOperandMayBeSelf
  // does that.
  const TInteger bBefore = b;
  TInteger x = a;
  switch (how) {
    case TProduct::Mult: x.Mult(b); break;
    case TProduct::FastMult: x.FastMult(b); break;
    case TProduct::Square: x.Square(); break;
    case TProduct::FastSquare: x.FastSquare(); break;
  }
  const bool square = how == TProduct::Square || how == TProduct::FastSquare;
  mpz_mul(want.get(), za.get(), square ? za.get() : zb.get());
  ExpectValue(x, want);
  EXPECT_TRUE(SameRecord(b, bBefore));
}

// Operand sizes in groups, around every threshold: the schoolbook fallback of FastMult (79,
// 80; a sixteenth of the longer), the padding to a power of two (127, 128, 129, 255, 256,
// 257), the base case (100, 101), and unequal lengths.
const std::pair<int32_t, int32_t> kProductSizes[] = {
    {1, 1},     {1, 7},      {7, 1},      {2, 3},      {13, 31},    {64, 64},
    {79, 79},   {79, 80},    {80, 80},    {80, 79},    {81, 120},   {100, 100},
    {100, 101}, {101, 101},  {127, 127},  {128, 128},  {129, 129},  {128, 80},
    {80, 200},  {200, 257},  {255, 256},  {256, 256},  {257, 257},  {100, 2000},
    {125, 2000}, {124, 1984}, {2000, 126}, {513, 1025}, {1000, 1000}, {2048, 2048},
    {3000, 2500},
};

// Two tests pick a kind with an index modulo 4, so the array needs at least four entries.
const TOperandKind kKinds[] = {TOperandKind::Random, TOperandKind::AllMax, TOperandKind::ZeroRuns,
                               TOperandKind::TopOne};

class TMultiplyOracle : public TBigIntBaseTest {};

TEST_P(TMultiplyOracle, ProductsAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  int32_t round = 0;
  for (const auto& [la, lb] : kProductSizes) {
    for (const auto kind : kKinds) {
      SCOPED_TRACE(std::to_string(la) + " x " + std::to_string(lb) + " groups, " +
                   KindName(kind));
      // The two low bits of round give the signs ++, -+, +-, -- in turn. With four kinds per size,
      // each kind keeps the same pair of signs at every size: Random is always ++ and TopOne
      // always --.
      const bool negA = (round & 1) != 0;
      const bool negB = (round & 2) != 0;
      ++round;
      const TInteger a = RandomOperand(rng, la, kind, negA, GetParam());
      const TInteger b = RandomOperand(rng, lb, kind, negB, GetParam());
      ExpectProduct(TProduct::Mult, a, b);
      ExpectProduct(TProduct::FastMult, a, b);
      // Squares depend on a alone, so most unequal pairs skip them: 100 x 2000 would only square
      // another 100-group operand, as 100 x 100 already does.
      if (la == lb || la < 10) {
        ExpectProduct(TProduct::Square, a, a);
        ExpectProduct(TProduct::FastSquare, a, a);
      }
    }
  }
}

TEST_P(TMultiplyOracle, SquaresAroundThePowersOfTwoAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  for (const int32_t groups : {1, 2, 3, 63, 64, 65, 99, 100, 101, 127, 128, 129, 200, 256, 257,
                               1000, 1024, 1025, 3000}) {
    for (const auto kind : kKinds) {
      SCOPED_TRACE(std::to_string(groups) + " groups, " + KindName(kind));
      const TInteger a = RandomOperand(rng, groups, kind, groups % 2 == 0, GetParam());
      ExpectProduct(TProduct::Square, a, a);
      ExpectProduct(TProduct::FastSquare, a, a);
    }
  }
}

TEST_P(TMultiplyOracle, SixtyFourBitFactorsAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  std::uniform_int_distribution<int64_t> any(std::numeric_limits<int64_t>::min(),
                                             std::numeric_limits<int64_t>::max());
  for (int32_t i = 0; i < 300; ++i) {
    // 7 and 40 have no common factor, so the lengths 1, 8, 15, ... run through all of 1 to 40
    // every 40 rounds.
    const int32_t groups = 1 + (i * 7) % 40;
    const TInteger a = RandomOperand(rng, groups, kKinds[i % 4], i % 2 == 0, GetParam());
    // The remainder keeps the sign of the dividend, so two of three factors lie within -2147483647
    // .. 2147483647, the one-pass range; the others span all 64 bits and nearly always exceed it.
    const int64_t factor = i % 3 == 0 ? any(rng) : any(rng) % 2147483648;
    const TMpz za = ToMpz(a);
    // Going through text keeps all 64 bits even where GMP's long arguments have only 32.
    const TMpz zf(std::to_string(factor));
    TMpz want;
    mpz_mul(want.get(), za.get(), zf.get());
    TInteger x = a;
    x.Mult(factor);
    ExpectValue(x, want);
  }
}

// Just below and at the length from which products take the number-theoretic transform, with
// longer second operands and signs.
TEST_P(TMultiplyOracle, ProductsAcrossTheTransformThresholdAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed() + 32);
  // Rounds up to whole groups, so that one group fewer falls short of the threshold: 1001 digits
  // in groups of 5 would give (1001 + 4) / 5 = 201 groups, while 200 hold only 1000.
  const auto atThreshold =
      static_cast<int32_t>((bigint::kTransformMinDigits + GroupDigits - 1) / GroupDigits);
  int32_t round = 0;
  for (const int32_t shorter : {atThreshold - 1, atThreshold}) {
    for (const int32_t longer : {shorter, shorter + 1, 3 * shorter, 20 * shorter}) {
      // Four longer lengths per shorter one bring round back to the same kind and signs, so both
      // sides of the threshold are tested with matching combinations.
      const auto kind = kKinds[round % 4];
      SCOPED_TRACE(std::to_string(shorter) + " x " + std::to_string(longer) + ", " +
                   KindName(kind));
      const TInteger a = RandomOperand(rng, shorter, kind, (round & 1) != 0, GetParam());
      const TInteger b = RandomOperand(rng, longer, kind, (round & 2) != 0, GetParam());
      ++round;
      ExpectProduct(TProduct::Mult, a, b);
      // The swapped order makes the longer operand the receiver, as the length that decides the
      // method is that of the shorter one.
      ExpectProduct(TProduct::Mult, b, a);
      ExpectProduct(TProduct::Square, b, b);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, TMultiplyOracle, ::testing::ValuesIn(kTestBases));

}  // namespace
