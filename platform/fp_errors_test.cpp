/*
 * Pins the checked operations at the edges of their rules: each error is raised by operands close
 * to others that pass quietly. Results are compared exactly, so the finite cases use values whose
 * results are exact or round to exactly 0. The magnitudes, such as 1e3000 and 2^63 - 1, need the
 * exponent range and the long mantissa of the x87 extended format.
 */
#include "platform/fp_errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kMax = std::numeric_limits<Extended>::max();

TEST(FpErrors, MessagesAreThePlatformTexts) {
  EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
  EXPECT_STREQ(ERangeError().what(), "Range check error");
}

TEST(FpErrors, Divide) {
  EXPECT_EQ(CheckedDivide(1, 4), 0.25L);
  EXPECT_THROW(CheckedDivide(3, 0), EZeroDivide);
  // Minus zero compares equal to 0, so it takes the same branch as 0 whatever the signs.
  EXPECT_THROW(CheckedDivide(-3, -0.0L), EZeroDivide);
  EXPECT_THROW(CheckedDivide(0, 0), EInvalidOp);
  EXPECT_THROW(CheckedDivide(kInf, kInf), EInvalidOp);
  EXPECT_THROW(CheckedDivide(kMax, 0.5L), EOverflow);
  // The NaN is returned before the zero divisor can raise anything.
  EXPECT_TRUE(std::isnan(CheckedDivide(kNaN, 0)));
  EXPECT_EQ(CheckedDivide(1, kInf), 0);
}

TEST(FpErrors, AddSubtractMultiply) {
  EXPECT_EQ(CheckedAdd(1.5L, 2), 3.5L);
  EXPECT_EQ(CheckedSubtract(1.5L, 2), -0.5L);
  EXPECT_EQ(CheckedMultiply(1.5L, -2), -3);
  EXPECT_THROW(CheckedAdd(kMax, kMax), EOverflow);
  // The exact result is -2 * kMax; an infinity of either sign counts as overflow.
  EXPECT_THROW(CheckedSubtract(-kMax, kMax), EOverflow);
  EXPECT_THROW(CheckedMultiply(1e3000L, 1e3000L), EOverflow);
  EXPECT_THROW(CheckedAdd(kInf, -kInf), EInvalidOp);
  EXPECT_THROW(CheckedSubtract(kInf, kInf), EInvalidOp);
  EXPECT_THROW(CheckedMultiply(kInf, 0), EInvalidOp);
  // An infinite operand gives an infinity quietly, as a NaN operand gives a NaN.
  EXPECT_EQ(CheckedAdd(kInf, kMax), kInf);
  EXPECT_EQ(CheckedMultiply(-kInf, 2), -kInf);
  EXPECT_TRUE(std::isnan(CheckedSubtract(kNaN, kInf)));
  EXPECT_TRUE(std::isnan(CheckedMultiply(0, kNaN)));
  EXPECT_EQ(CheckedMultiply(1e-3000L, 1e-3000L), 0);  // underflow passes silently
}

TEST(FpErrors, LnExpSqrt) {
  EXPECT_EQ(CheckedLn(1), 0);
  EXPECT_THROW(CheckedLn(0), EZeroDivide);
  EXPECT_THROW(CheckedLn(-1e-30L), EInvalidOp);
  EXPECT_TRUE(std::isnan(CheckedLn(kNaN)));
  EXPECT_EQ(CheckedExp(0), 1);
  // e^20000 is about 10^8686, while the largest extended value is about 10^4932; the negated
  // exponent underflows to 0 without an error.
  EXPECT_THROW(CheckedExp(20000), EOverflow);
  EXPECT_EQ(CheckedExp(-20000), 0);
  EXPECT_EQ(CheckedSqrt(9), 3);
  EXPECT_THROW(CheckedSqrt(-1), EInvalidOp);
}

TEST(FpErrors, TruncToInt64) {
  EXPECT_EQ(CheckedTrunc(2.9L), 2);
  EXPECT_EQ(CheckedTrunc(-2.9L), -2);
  EXPECT_EQ(CheckedTrunc(0x1p63L - 1), INT64_MAX);
  EXPECT_EQ(CheckedTrunc(-0x1p63L), INT64_MIN);
  // Beyond 2^63 neighbouring extended values are 1 apart, so this argument rounds to even, to
  // -2^63, and is accepted.
  EXPECT_EQ(CheckedTrunc(-0x1p63L - 0.5L), INT64_MIN);
  EXPECT_THROW(CheckedTrunc(0x1p63L), EInvalidOp);
  // This value is representable and is the lower bound itself, which the strict comparison
  // excludes.
  EXPECT_THROW(CheckedTrunc(-0x1p63L - 1), EInvalidOp);
  EXPECT_THROW(CheckedTrunc(kNaN), EInvalidOp);
}

}  // namespace
