// Tests of AssignHex and ConvertToHexString: the fixed cases, and round trips against GMP's
// base-16 text at two digit bases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "bigint/ops_test_support.h"

namespace {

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

TEST(AssignHex, FixedCases) {
  for (const THexCase& c : kAssignCases) {
    TInteger x(12345);
    EXPECT_EQ(x.AssignHex(c.hex), c.ok) << '"' << c.hex << '"';
    EXPECT_EQ(x.ConvertToDecimalString(false), c.value) << '"' << c.hex << '"';
    EXPECT_TRUE(IsNormal(x));
  }
}

// A negative value is written as '-' and the digits of its magnitude.
TEST(ConvertToHexString, FixedCases) {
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

class HexOracle : public TAtBase {};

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

INSTANTIATE_TEST_SUITE_P(Bases, HexOracle, testing::ValuesIn(kTestBases));

}  // namespace
