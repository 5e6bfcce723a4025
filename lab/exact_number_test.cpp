/*
 * Checks that values survive the trip through text under C locales with a decimal point and with a
 * decimal comma, and that malformed texts give none.
 */
#include "lab/exact_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The texts read back to every bit, also while the C library's locale uses a decimal comma.
TEST(ExactNumber, RoundTripsInEveryLocale) {
  // The returned pointer may be overwritten by later setlocale calls, so the name is copied for
  // the restore at the end.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // A locale that is not installed is skipped.
    if (!std::setlocale(LC_ALL, locale)) continue;
    for (Extended x : {Extended{0}, Extended{1} / 3, Extended{-13.085L}, Extended{1e-4000L},
                       std::numeric_limits<Extended>::max(),
                       std::numeric_limits<Extended>::infinity()}) {
      const std::string text = ExactNumberText(x);
      EXPECT_EQ(text.find(','), std::string::npos) << locale << " " << text;
      const std::optional<Extended> back = ParseExactNumber(text);
      ASSERT_TRUE(back) << locale << " " << text;
      EXPECT_EQ(*back, x) << locale << " " << text;
    }
    // The leading hex digit carries four significand bits: 12 is c, and -1.5 is -12 / 2^3.
    EXPECT_EQ(ExactNumberText(Extended{12}), "0xcp+0") << locale;
    EXPECT_EQ(ExactNumberText(Extended{-1.5L}), "-0xcp-3") << locale;
    EXPECT_EQ(ParseExactNumber("0.25"), Extended{0.25L}) << locale;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(ExactNumber, RefusesWhatIsNotANumber) {
  for (const char* text : {"", "-", "0x", "1,5", "0x1.8p+3 ", "--1", "-0x-1p+0", "abc"})
    EXPECT_FALSE(ParseExactNumber(text)) << text;
  // NaN differs from itself, so it cannot join the equality checks above.
  EXPECT_TRUE(std::isnan(*ParseExactNumber(ExactNumberText(std::nan("")))));
}

}  // namespace
