/*
 * Checks Format against exact expected strings: rounding, padding, separators, integers, special
 * values and errors. Most tests pass their separators explicitly and so do not depend on the
 * process-wide settings. The two that change global state, the C locale and FormatSettings, save
 * it first and put it back at the end.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <stdexcept>

namespace {

const TFormatSettings kPointComma{".", ","};
const TFormatSettings kCommaPoint{",", "."};

struct TRealCase {
  const char* fmt;
  Extended value;
  const char* pointComma;  // with '.' decimal and ',' thousands
  const char* commaPoint;  // with ',' decimal and '.' thousands
};

// The rows include halves in both directions (2.5 and -2.5), a sign lost in rounding (-0.4), a
// carry that adds a digit and a separator (999.5 to 1,000), and a text wider than its field
// (1234.5000 in 7 characters).
constexpr TRealCase kRealCases[] = {
    {"%7.0f", 516.4L, "    516", "    516"},
    {"%7.0f", 1000, "   1000", "   1000"},
    {"%6.0f", 35.49L, "    35", "    35"},
    {"%7.0f", 2.5L, "      3", "      3"},
    {"%7.0f", -2.5L, "     -3", "     -3"},
    {"%7.0f", -0.4L, "      0", "      0"},
    {"%.0f", 10, "10", "10"},
    {"%.0f", 0.5L, "1", "1"},
    {"%10.4f", 13.08504L, "   13.0850", "   13,0850"},
    {"%10.4f", -0.21896L, "   -0.2190", "   -0,2190"},
    {"%10.4f", 0.00005L, "    0.0001", "    0,0001"},
    {"%7.4f", 7.14583L, " 7.1458", " 7,1458"},
    {"%7.4f", 29.49166L, "29.4917", "29,4917"},
    {"%7.4f", 1234.5L, "1234.5000", "1234,5000"},
    {"%.1f", 0.15L, "0.2", "0,2"},  // 18 significant digits first: 0.150000000000000000
    {"%.1f", 9.96L, "10.0", "10,0"},
    {"%f", 3.14159L, "3.14", "3,14"},
    {"%.0n", 100000, "100,000", "100.000"},
    {"%.0n", 999, "999", "999"},
    {"%.0n", 999.5L, "1,000", "1.000"},
    {"%.0n", 1234567.5L, "1,234,568", "1.234.568"},
    {"%.0n", -1234567, "-1,234,567", "-1.234.567"},
    {"%.2n", 1234.567L, "1,234.57", "1.234,57"},
    {"%12.0n", 100000, "     100,000", "     100.000"},
};

TEST(Format, RealConversionsWithBothSeparatorSets) {
  for (const TRealCase& c : kRealCases) {
    EXPECT_EQ(Format(c.fmt, {c.value}, kPointComma), c.pointComma) << c.fmt << " " << c.value;
    EXPECT_EQ(Format(c.fmt, {c.value}, kCommaPoint), c.commaPoint) << c.fmt << " " << c.value;
  }
}

// The toolkit sets the C library's locale to the user's; the digits must not follow it.
TEST(Format, DigitsDoNotFollowTheCLibrarysLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text its pointer refers
  // to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Both locales use a decimal comma, which would end up among the digits if the conversion
  // followed the C locale, since FixedDigits drops only a '.'.
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // setlocale returns null and changes nothing when the locale is not installed; the cases would
    // then prove nothing.
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " (scripts/setup installs it)";
    for (const TRealCase& c : kRealCases) {
      EXPECT_EQ(Format(c.fmt, {c.value}, kPointComma), c.pointComma) << locale << " " << c.fmt;
      EXPECT_EQ(Format(c.fmt, {c.value}, kCommaPoint), c.commaPoint) << locale << " " << c.fmt;
    }
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Format, Integers) {
  EXPECT_EQ(Format("%d", {42}, kPointComma), "42");
  EXPECT_EQ(Format("%d", {-7}, kPointComma), "-7");
  EXPECT_EQ(Format("%4d|%-4d|", {5, 6}, kPointComma), "   5|6   |");
  EXPECT_EQ(Format("%.3d", {7}, kPointComma), "007");
  // The smallest int64_t has no positive counterpart in its own type, so a plain negation would
  // overflow.
  EXPECT_EQ(Format("%d", {std::numeric_limits<int64_t>::min()}, kPointComma),
            "-9223372036854775808");
  // Integers are not grouped, even when the settings have a thousands separator.
  EXPECT_EQ(Format("%d", {100000}, kCommaPoint), "100000");
}

TEST(Format, MixedLineAndLiterals) {
  // Extended{100000} makes the argument a real value; a plain 100000 would count as an integer,
  // and %n would throw.
  EXPECT_EQ(Format("Trial # %d (%.0n randon samples}", {3, Extended{100000}}, kPointComma),
            "Trial # 3 (100,000 randon samples}");
  EXPECT_EQ(Format("%2.0f %15.0f %15.0f %15.0f   ",
                   {Extended{4}, Extended{2}, Extended{4}, Extended{3}}, kPointComma),
            " 4               2               4               3   ");
  // An empty argument list is enough, as "%%" takes none.
  EXPECT_EQ(Format("100%% done", {}, kPointComma), "100% done");
}

TEST(Format, MultiByteSeparatorCountsAsOneCharacter) {
  const TFormatSettings narrowSpace{",", "\u202f"};
  // The number has 7 characters but 9 bytes, so padding counted in bytes would add no blanks at
  // all.
  EXPECT_EQ(Format("%9.0n", {Extended{100000}}, narrowSpace), "  100\u202f000");
}

TEST(Format, NonFiniteValues) {
  // The width still applies to NaN, while the precision has no effect.
  EXPECT_EQ(Format("%6.2f", {std::numeric_limits<Extended>::quiet_NaN()}, kPointComma),
            "   NAN");
  EXPECT_EQ(Format("%.0f", {-std::numeric_limits<Extended>::infinity()}, kPointComma), "-INF");
}

TEST(Format, MismatchedOrMissingArgumentsThrow) {
  // In turn: a real value for %d, an integer for %f, a second conversion with no argument left, an
  // unknown conversion letter, and a '%' at the very end.
  EXPECT_THROW(Format("%d", {Extended{1}}, kPointComma), std::invalid_argument);
  EXPECT_THROW(Format("%f", {1}, kPointComma), std::invalid_argument);
  EXPECT_THROW(Format("%d %d", {1}, kPointComma), std::invalid_argument);
  EXPECT_THROW(Format("%x", {1}, kPointComma), std::invalid_argument);
  EXPECT_THROW(Format("50%", {}, kPointComma), std::invalid_argument);
}

TEST(Format, DefaultUsesProcessSettings) {
  // The settings are shared by the whole process, so later tests would see the comma if they were
  // not restored.
  const TFormatSettings saved = FormatSettings;
  FormatSettings = kCommaPoint;
  // The short form reads the settings at each call, so the assignment above takes effect at once.
  EXPECT_EQ(Format("%.1f", {Extended{2.5L}}), "2,5");
  FormatSettings = saved;
}

}  // namespace
