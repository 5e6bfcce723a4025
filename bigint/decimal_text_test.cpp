/*
 * Checks the conversion between TInteger and decimal text in both directions. Tables fix the
 * parsing rules and the separated output, and further tests cover the record's own base, the
 * global separator and untrimmed input. The parameterised round trip sends each value from record
 * to text, through GMP and back to a record, so a mistake made alike by parser and formatter would
 * still show against GMP. The last test moves one value between records of different bases.
 */
#include <random>
#include <string>
#include <vector>

#include "bigint/test_fixture.h"
#include "platform/format.h"

namespace {

using TDecimalTextTest = TBigIntTest;

// The groups are compared element by element, so zero must come out as sign 0 with exactly one
// zero group.
struct TParseCase {
  const char* text;
  int32_t sign;
  std::vector<int64_t> groups;  // at base 100000, group 0 first
};

const TParseCase kParseCases[] = {
    {"1234567890123", 1, {90123, 45678, 123}},
    {"", 0, {0}},
    {"-", 0, {0}},
    {"-0", 0, {0}},
    {"000000000000", 0, {0}},
    {"1,234,567", 1, {34567, 12}},
    {"12-3", -1, {123}},
    {"+42", 1, {42}},
    {" 7 8 ", 1, {78}},
    {"abc", 0, {0}},
    {"-00000000000100000", -1, {0, 1}},
    {"99999", 1, {99999}},
    {"100000", 1, {0, 1}},
};

TEST_F(TDecimalTextTest, AssignFromTextFollowsTheParsingRules) {
  for (const auto& c : kParseCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Starts from a nonzero value, so digits or a sign left over from before would show up in the
    // result.
    TInteger x = 99;
    x.Assign(std::string_view(c.text));
    EXPECT_EQ(x.Sign, c.sign);
    EXPECT_EQ(x.fDigits, c.groups);
    EXPECT_EQ(x.Base, 100000);
  }
}

TEST_F(TDecimalTextTest, AssignFromTextKeepsTheRecordsBase) {
  SetDigitBase(1000);
  TInteger x = 0;
  // Set by hand so that the record's base differs from the current one, 1000. Zero has the same
  // groups in both bases, so the record stays valid.
  x.Base = 100;  // a record of an older base
  x.Assign("-1234567");
  EXPECT_EQ(x.Base, 100);
  // Base 100 holds two digits per group: 1|23|45|67, lowest first. Parsing with the current base
  // would give {567, 234, 1}.
  EXPECT_EQ(x.fDigits, (std::vector<int64_t>{67, 45, 23, 1}));
}

struct TFormatCase {
  const char* value;
  const char* plain;
  const char* separated;
};

const TFormatCase kFormatCases[] = {
    {"0", "0", "0"},
    {"123", "123", "123"},
    {"-123", "-123", "-123"},
    {"1234", "1234", "1,234"},
    {"123456", "123456", "123,456"},
    {"-1234567", "-1234567", "-1,234,567"},
    {"100000000000", "100000000000", "100,000,000,000"},  // inner groups keep their zeros
    {"-1000000000000000", "-1000000000000000", "-1,000,000,000,000,000"},
};

TEST_F(TDecimalTextTest, ConvertToDecimalString) {
  for (const auto& c : kFormatCases) {
    SCOPED_TRACE(c.value);
    TInteger x;
    x.Assign(c.value);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.plain);
    EXPECT_EQ(x.ConvertToDecimalString(true), c.separated);
  }
}

TEST_F(TDecimalTextTest, SeparatorComesFromTheFormatSettings) {
  TInteger x = -1234567;
  FormatSettings.ThousandSeparator = ".";
  EXPECT_EQ(x.ConvertToDecimalString(true), "-1.234.567");
  // A separator longer than one byte shows that it is inserted as a string, not as a single
  // character.
  FormatSettings.ThousandSeparator = "\xE2\x80\xAF";  // narrow no-break space, three bytes
  // The literals are split because a hex escape takes in every hex digit after it; "\xAF234" would
  // be read as one escape.
  EXPECT_EQ(x.ConvertToDecimalString(true), "-1\xE2\x80\xAF" "234\xE2\x80\xAF" "567");
  // An empty separator gives the plain form even when commas are asked for.
  FormatSettings.ThousandSeparator = "";
  EXPECT_EQ(x.ConvertToDecimalString(true), "-1234567");
}

TEST_F(TDecimalTextTest, ConversionDoesNotChangeTheRecord) {
  TInteger x = 5;
  // The zero groups on top must be left out of the text yet still be there afterwards.
  x.fDigits = {5, 0, 0};  // untrimmed
  const TInteger before = x;
  EXPECT_EQ(x.ConvertToDecimalString(false), "5");
  EXPECT_TRUE(SameRecord(x, before));
}

class TDecimalRoundTrip : public TBigIntBaseTest {};

TEST_P(TDecimalRoundTrip, TextRoundTripsAgreeWithGmp) {
  SCOPED_TRACE(SeedText());
  std::mt19937_64 rng(TestSeed());
  const int32_t base = GetParam();
  for (const int32_t groups : {1, 2, 3, 7, 50, 1000, 5000}) {
    for (const auto kind : {TOperandKind::Random, TOperandKind::AllMax, TOperandKind::ZeroRuns,
                            TOperandKind::TopOne}) {
      for (const bool negative : {false, true}) {
        SCOPED_TRACE(std::to_string(groups) + " groups, " + KindName(kind));
        const TInteger x = RandomOperand(rng, groups, kind, negative, base);
        const std::string text = x.ConvertToDecimalString(false);
        // GMP reads the digits back to the same value ...
        TMpz z(text);
        // GMP prints without leading zeros, so equal text also shows that the formatter wrote
        // none.
        EXPECT_EQ(z.Text(), text);
        // ... and our parser gives back the same record
        TInteger back = 0;
        back.Assign(z.Text());
        // Compares the whole record, which also shows that the parser trims its spare groups and
        // takes the current base.
        EXPECT_TRUE(SameRecord(back, x)) << Describe(back) << " vs " << Describe(x);
        // the separated form drops to the same digits
        std::string separated = x.ConvertToDecimalString(true);
        // Relies on the comma being the separator in force for this test.
        std::erase(separated, ',');
        EXPECT_EQ(separated, text);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, TDecimalRoundTrip, ::testing::ValuesIn(kTestBases));

// Tries all 36 pairs, equal bases included. Widths such as three and four digits do not divide
// each other, so groups have to be split and joined across their borders.
TEST_F(TDecimalTextTest, ValuesConvertBetweenEveryPairOfBases) {
  const char* const text = "-31415926535897932384626433832795028841971693993751";
  for (const int32_t from : {10, 100, 1000, 10000, 100000, 1000000}) {
    for (const int32_t to : {10, 100, 1000, 10000, 100000, 1000000}) {
      SetDigitBase(from);
      TInteger source;
      source.Assign(text);
      SetDigitBase(to);
      TInteger target;
      // The target was created after the second base change, so the value must be converted into
      // its base and not bring the source's base along.
      target.Assign(source);
      EXPECT_EQ(target.Base, to);
      EXPECT_EQ(NormalFormDefect(target), "");
      EXPECT_EQ(target.ConvertToDecimalString(false), text) << from << " -> " << to;
    }
  }
}

}  // namespace
