// Tests of AssignHex and ConvertToHexString: the fixed cases, round trips against GMP's
// base-16 text at two digit bases, and the lengths at the edges of the conversion's steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "bigint/test_fixture.h"

namespace {

using TAssignHexTest = TBigIntTest;
using TConvertToHexStringTest = TBigIntTest;

struct THexCase {
  const char* hex;
  bool ok;
  const char* value;  // after the call, also when it fails
};
constexpr THexCase kAssignCases[] = {
    {"ff", true, "255"},
    {"FF", true, "255"},
    {"", true, "0"},
    {"1G", false, "16"},  // the value before the bad character, times 16
    {"0x1F", false, "0"},
    {"-1", false, "0"},
    {"aBcD", true, "43981"},
    {"0000ff", true, "255"},
    {"FFFFFFFFFFFFFFFF", true, "18446744073709551615"},
    {"123456789ABCDEF0123456789abcdef", true, "1512366075204170929049582354406559215"},
};

TEST_F(TAssignHexTest, FixedCases) {
  for (const THexCase& c : kAssignCases) {
    TInteger x(12345);
    EXPECT_EQ(x.AssignHex(c.hex), c.ok) << '"' << c.hex << '"';
    EXPECT_EQ(x.ConvertToDecimalString(false), c.value) << '"' << c.hex << '"';
    EXPECT_TRUE(IsNormal(x));
  }
}

// A negative value is written as '-' and the digits of its magnitude.
TEST_F(TConvertToHexStringTest, FixedCases) {
  for (const auto& [value, hex] : {std::pair{"0", "0"}, std::pair{"255", "FF"},
                                   std::pair{"4096", "1000"}, std::pair{"15", "F"},
                                   std::pair{"-255", "-FF"},
                                   std::pair{"18446744073709551616", "10000000000000000"}}) {
    const TInteger x = Big(value);
    EXPECT_EQ(x.ConvertToHexString(), hex) << value;
    EXPECT_EQ(x, Big(value));  // unchanged
  }
  EXPECT_EQ(ScratchCount, 0);
}

class HexOracle : public TBigIntBaseTest {};

// ConvertToHexString gives GMP's upper-case base-16 text; AssignHex reads GMP's lower-case
// text back to the same value.
TEST_P(HexOracle, RoundTripsAgreeWithGmp) {
  TOperands operands(12);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t groups : {1, 2, 3, 4, 13, 80, 300}) {
    for (const bool negative : {false, true}) {
      const TInteger x = operands.Next(groups, negative);
      const TMpz z = ToMpz(x);
      std::vector<char> buffer(mpz_sizeinbase(z.get(), 16) + 2);
      mpz_get_str(buffer.data(), 16, z.get());
      const std::string lower = buffer.data();
      std::string upper = lower;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      ASSERT_EQ(x.ConvertToHexString(), upper);
      if (negative) continue;  // AssignHex takes no sign
      TInteger y;
      ASSERT_TRUE(y.AssignHex(lower));
      ASSERT_EQ(y, x);
      ASSERT_TRUE(IsNormal(y));
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, HexOracle, ::testing::ValuesIn(kTestBases));

// Lengths around the 16 hexadecimal digits of a binary limb and the 19 decimal digits of one
// step of the conversion (and the four steps of one sweep), at every digit base: both
// conversions against GMP, and a bad character at a limb edge.
class HexLengthOracle : public TBigIntBaseTest {};

TEST_P(HexLengthOracle, LimbEdgesAgreeWithGmp) {
  std::mt19937_64 rng(TestSeed() + 13);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  const char* digits = "0123456789abcdef";
  for (const size_t length : {1, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 79, 80, 81, 1000}) {
    for (const bool allF : {false, true}) {
      std::string hex(length, 'f');
      if (!allF) {
        for (auto& c : hex) c = digits[rng() % 16];
        hex[0] = digits[1 + rng() % 15];
      }
      TMpz z;
      ASSERT_EQ(mpz_set_str(z.get(), hex.c_str(), 16), 0);
      TInteger x;
      ASSERT_TRUE(x.AssignHex(hex)) << hex;
      ASSERT_EQ(ToMpz(x).Text(), z.Text()) << hex;
      ASSERT_TRUE(IsNormal(x));
      std::string upper = hex;
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      ASSERT_EQ(x.ConvertToHexString(), upper);
      x.ChangeSign();
      ASSERT_EQ(x.ConvertToHexString(), "-" + upper);
      // A bad character after the first `length` digits: their value times 16.
      TInteger y(7);
      ASSERT_FALSE(y.AssignHex(hex + "g" + hex));
      mpz_mul_ui(z.get(), z.get(), 16);
      ASSERT_EQ(ToMpz(y).Text(), z.Text()) << hex;
      ASSERT_TRUE(IsNormal(y));
    }
  }
  // Values of 19k decimal digits (10^(19k) - 1 and 10^(19k)), the edges of one division step.
  for (const int k : {1, 2, 3, 4, 5, 8}) {
    for (const bool plusOne : {false, true}) {
      TMpz z;
      mpz_ui_pow_ui(z.get(), 10, 19 * k);
      if (!plusOne) mpz_sub_ui(z.get(), z.get(), 1);
      std::vector<char> buffer(mpz_sizeinbase(z.get(), 16) + 2);
      mpz_get_str(buffer.data(), 16, z.get());
      TInteger x;
      ASSERT_TRUE(x.AssignHex(buffer.data()));
      ASSERT_EQ(ToMpz(x).Text(), z.Text());
      std::string upper = buffer.data();
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      ASSERT_EQ(FromMpz(z).ConvertToHexString(), upper);
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, HexLengthOracle, ::testing::ValuesIn(kTestBases));

}  // namespace
