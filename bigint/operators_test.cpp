// Tests of the operator forms: they agree with the methods, never change their operands, build
// their results at DigitBase, and the conversions to 64-bit integers and text behave as stated.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bigint/test_fixture.h"
#include "platform/format.h"

namespace {

using TOperatorsTest = TBigIntTest;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Every binary operator equals its method on a copy of the left operand, for operands of all
// sizes and signs (zero included); neither operand changes, also when both are one variable.
TEST_F(TOperatorsTest, AgreeWithTheMethodsAndKeepTheirOperands) {
  TOperands operands(13);
  std::vector<TInteger> values = {TInteger(0), TInteger(1), TInteger(-1), TInteger(7)};
  for (const int32_t groups : {1, 2, 5, 30}) {
    values.push_back(operands.Next(groups, false));
    values.push_back(operands.Next(groups, true));
  }
  using Method = void (TInteger::*)(const TInteger&);
  using Operator = TInteger (*)(const TInteger&, const TInteger&);
  const std::pair<Operator, Method> forms[] = {
      {[](const TInteger& a, const TInteger& b) { return a + b; }, &TInteger::Add},
      {[](const TInteger& a, const TInteger& b) { return a - b; }, &TInteger::Subtract},
      {[](const TInteger& a, const TInteger& b) { return a * b; }, &TInteger::Mult},
      {[](const TInteger& a, const TInteger& b) { return a / b; }, &TInteger::Divide},
      {[](const TInteger& a, const TInteger& b) { return a % b; }, &TInteger::Modulo},
  };
  for (const TInteger& a : values) {
    for (const TInteger& b : values) {
      for (size_t f = 0; f < std::size(forms); ++f) {
        const TInteger a0 = a, b0 = b;
        const TInteger result = forms[f].first(a, b);
        TInteger expected = a;
        (expected.*forms[f].second)(b);
        ASSERT_EQ(result, expected) << "form " << f;
        ASSERT_TRUE(IsNormal(result));
        ASSERT_TRUE(SameRecord(a, a0));
        ASSERT_TRUE(SameRecord(b, b0));
        const TInteger self = forms[f].first(a, a);
        TInteger selfExpected = a;
        (selfExpected.*forms[f].second)(a0);
        ASSERT_EQ(self, selfExpected) << "form " << f << " with itself";
        ASSERT_TRUE(SameRecord(a, a0));
      }
      const TInteger negated = -a;
      ASSERT_EQ(negated.Compare(0), -a.Compare(0));
      ASSERT_EQ(negated + a, TInteger(0));
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST_F(TOperatorsTest, EdgeCases) {
  const TInteger a = Big("123456789012345678901234567890");
  EXPECT_TRUE((a - a).IsZero());
  EXPECT_TRUE(IsNormal(a - a));
  EXPECT_EQ(a + a, a * TInteger(2));
  EXPECT_TRUE(IsNormal(-TInteger(0)));
  EXPECT_EQ(-TInteger(-5), TInteger(5));
  EXPECT_EQ(TInteger(-7) / TInteger(2), TInteger(-3));
  EXPECT_EQ(TInteger(-7) % TInteger(2), TInteger(-1));
  EXPECT_EQ(TInteger(7) / TInteger(-2), TInteger(-3));
  EXPECT_EQ(TInteger(7) % TInteger(-2), TInteger(1));
  EXPECT_EQ(a / TInteger(0), a);  // no error: the quotient by 0 is the dividend
  EXPECT_TRUE((a % TInteger(0)).IsZero());
  // Mixed with built-in integers through the conversion from int64.
  EXPECT_EQ(a + 1 - 1, a);
  EXPECT_EQ(2 * a, a + a);
  EXPECT_TRUE(TInteger(5) == 5);
  EXPECT_TRUE(4 < TInteger(5));
}

TEST_F(TOperatorsTest, IncrementAndDecrementStoreTheNewValue) {
  TInteger x(-1);
  const TInteger& prefix = ++x;
  EXPECT_EQ(&prefix, &x);
  EXPECT_TRUE(x.IsZero());
  EXPECT_TRUE(IsNormal(x));
  EXPECT_EQ(--x, TInteger(-1));
  EXPECT_EQ(x, TInteger(-1));
  // The postfix forms return the value before the change.
  TInteger y(99999);
  EXPECT_EQ(y++, TInteger(99999));
  EXPECT_EQ(y, TInteger(100000));
  EXPECT_EQ(y--, TInteger(100000));
  EXPECT_EQ(y, TInteger(99999));
}

// The six comparisons against Compare, for pairs of different signs, equal values, and values
// that differ only in their top group or only in their group count.
TEST_F(TOperatorsTest, ComparisonsAgreeWithCompare) {
  const std::pair<const char*, const char*> pairs[] = {
      {"-5", "3"},           {"3", "-5"},           {"0", "0"},
      {"-5", "-3"},          {"12345678901234567890", "12345678901234567890"},
      {"22345678901234567890", "12345678901234567890"},
      {"-22345678901234567890", "-12345678901234567890"},
      {"1234567890123456789012345", "12345678901234567890"},
      {"0", "-1"},
  };
  for (const auto& [textA, textB] : pairs) {
    const TInteger a = Big(textA), b = Big(textB);
    const int32_t c = a.Compare(b);
    SCOPED_TRACE(testing::Message() << textA << " vs " << textB);
    EXPECT_EQ(a == b, c == 0);
    EXPECT_EQ(a != b, c != 0);
    EXPECT_EQ(a < b, c < 0);
    EXPECT_EQ(a <= b, c <= 0);
    EXPECT_EQ(a > b, c > 0);
    EXPECT_EQ(a >= b, c >= 0);
  }
}

// Beyond the 64-bit range the conversion saturates; -2^63 converts exactly.
TEST_F(TOperatorsTest, ConversionToInt64) {
  const std::pair<const char*, int64_t> cases[] = {
      {"9223372036854775807", kMax},     {"-9223372036854775807", -kMax},
      {"0", 0},                          {"-42", -42},
      {"9223372036854775808", kMax},     {"-9223372036854775808", kMin},
      {"-18446744073709551616", kMin},   {"1000000000000000000000000000000", kMax},
  };
  for (const auto& [text, value] : cases) {
    const TInteger x = Big(text);
    EXPECT_EQ(static_cast<int64_t>(x), value) << text;
    EXPECT_EQ(x, Big(text));
  }
  EXPECT_EQ(static_cast<int64_t>(TInteger(kMin)), kMin);
}

TEST_F(TOperatorsTest, ConversionToTextUsesTheThousandsSeparator) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ThousandSeparator = ",";
  EXPECT_EQ(static_cast<std::string>(TInteger(-1234567)), "-1,234,567");
  EXPECT_EQ(static_cast<std::string>(TInteger(0)), "0");
  FormatSettings.ThousandSeparator = ".";
  EXPECT_EQ(static_cast<std::string>(TInteger(1234567)), "1.234.567");
  FormatSettings = saved;
  std::ostringstream out;
  out << TInteger(-1234567) << ' ' << Big("123456789012345678901234567890");
  EXPECT_EQ(out.str(), "-1234567 123456789012345678901234567890");
}

// Operands created at an older base give results at the current DigitBase with the values of
// the same expression.
TEST_F(TOperatorsTest, ResultsComeBackAtTheCurrentBase) {
  SetDigitBase(1000);
  const TInteger a = Big("1234567890123");
  const TInteger b = Big("-987654321");
  SetDigitBase(100000);
  for (const TInteger& r : {a + b, a - b, a * b, a / b, a % b, -a}) {
    EXPECT_EQ(r.Base, 100000);
    EXPECT_TRUE(IsNormal(r));
  }
  EXPECT_EQ((a + b).ConvertToDecimalString(false), "1233580235802");
  EXPECT_EQ((a - b).ConvertToDecimalString(false), "1235555544444");
  EXPECT_EQ((a * b).ConvertToDecimalString(false), "-1219326311247834171483");
  EXPECT_EQ((a / b).ConvertToDecimalString(false), "-1249");
  EXPECT_EQ((a % b).ConvertToDecimalString(false), "987643194");
  EXPECT_EQ(a.Base, 1000);
  EXPECT_EQ(b.Base, 1000);
}

}  // namespace
