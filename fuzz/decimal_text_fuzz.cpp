// Decimal text against GMP: Assign from text (digits count, a '-' anywhere makes the value
// negative, everything else is skipped), ConvertToDecimalString with and without thousands
// separators (also of a record emptied by Free), DigitCount, ConvertToInt64 and the 64-bit conversion, Assign from a 64-bit value,
// and Assign and the operators across two digit bases.

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "fuzz/check.h"
#include "fuzz/operands.h"
#include "platform/format.h"

namespace {

constexpr size_t kMaxText = 3000;

// The value the text stands for.
TMpz TextValue(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  TMpz z(digits.empty() ? "0" : digits);
  if (text.find('-') != std::string::npos) mpz_neg(z.get(), z.get());
  return z;
}

// Decimal text of z with sep before every block of three digits counted from the right.
std::string WithSeparators(const TMpz& z, const std::string& sep) {
  std::string digits = z.Text();
  const bool negative = digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += sep;
    text += digits[i];
  }
  return negative ? "-" + text : text;
}

void CheckConversions(const TInteger& x, const TMpz& want, const TCheck& check) {
  check.Equal("ConvertToDecimalString(false)", x.ConvertToDecimalString(false), want.Text());
  const std::string grouped = WithSeparators(want, FormatSettings.ThousandSeparator);
  check.Equal("ConvertToDecimalString(true)", x.ConvertToDecimalString(true), grouped);
  check.Equal("string conversion", static_cast<std::string>(x), grouped);
  std::ostringstream stream;
  stream << x;
  check.Equal("stream output", stream.str(), want.Text());

  const int64_t digitCount = mpz_sgn(want.get()) == 0
                                 ? 0
                                 : static_cast<int64_t>(WithSeparators(want, "").size()) -
                                       (mpz_sgn(want.get()) < 0 ? 1 : 0);
  check.Equal("DigitCount", x.DigitCount(), digitCount);

  TMpz magnitude = want;
  mpz_abs(magnitude.get(), magnitude.get());
  const bool fits = mpz_cmp_ui(magnitude.get(), std::numeric_limits<int64_t>::max()) <= 0;
  constexpr int64_t kUntouched = 0x5a5a5a5a;
  int64_t n = kUntouched;
  check.Equal("ConvertToInt64 result", x.ConvertToInt64(n), fits);
  const int64_t saturated = mpz_sgn(want.get()) < 0 ? std::numeric_limits<int64_t>::min()
                                                    : std::numeric_limits<int64_t>::max();
  const int64_t exact = fits ? mpz_get_si(want.get()) : saturated;
  check.Equal("ConvertToInt64 value", n, fits ? exact : kUntouched);
  check.Equal("int64_t conversion", static_cast<int64_t>(x), exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  static constexpr const char* kSeparators[] = {",", ".", " ", "'"};
  FormatSettings.ThousandSeparator = kSeparators[in.ConsumeIntegralInRange<int>(0, 3)];
  const int64_t v = DrawInt64(in);
  const bool otherBase = in.ConsumeBool();
  const std::string text = in.ConsumeRandomLengthString(kMaxText);

  const TMpz want = TextValue(text);
  TCheck check("Assign(text)");
  check.Input("text", "\"" + text + "\"");
  TInteger x;
  x.Assign(text);
  check.Value("value", x, want);
  CheckConversions(x, want, check);
  TInteger emptied = x;
  emptied.Free();  // no groups: read as zero
  check.Equal("ConvertToDecimalString after Free", emptied.ConvertToDecimalString(false), "0");
  check.Equal("DigitCount after Free", emptied.DigitCount(), 0);

  TCheck fromInt("Assign(int64)");
  fromInt.Input("v", v);
  TMpz wantV;
  mpz_set_si(wantV.get(), v);
  TInteger y(12345);
  y.Assign(v);
  fromInt.Value("value", y, wantV);
  fromInt.Value("constructor", TInteger(v), wantV);
  CheckConversions(y, wantV, fromInt);

  if (otherBase) {
    // Records made at the old base keep it; Assign and the operators re-express them.
    const int32_t oldBase = DigitBase;
    SetDigitBase(oldBase == 10 ? 1000000 : oldBase / 10);
    TCheck across("Assign and operators across bases");
    across.Input("old base", oldBase).Input("a", want).Input("b", wantV);
    across.ValueAtOwnBase("old record", x, want);
    TInteger z;
    z.Assign(x);
    across.Value("Assign", z, want);
    TMpz sum, difference, negated;
    mpz_add(sum.get(), want.get(), wantV.get());
    mpz_sub(difference.get(), want.get(), wantV.get());
    mpz_neg(negated.get(), want.get());
    across.Value("a + b", x + y, sum);
    across.Value("a - b", x - y, difference);
    across.Value("-a", -x, negated);
  }
  return 0;
}
