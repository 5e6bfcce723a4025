/*
 * Turns a format text and typed arguments into a string. Format walks the text once, reads each
 * conversion into a TSpec and takes the next argument for it. Integers go through FormatInteger
 * and real values through FormatReal, which leaves the rounding to FixedDigits; both end in Pad.
 * Rounding is done on a string of decimal digits, not in binary arithmetic, so halves are judged
 * by the digits. A bad conversion throws, so no partial text is returned.
 */
#include "platform/format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

TFormatSettings FormatSettings;

namespace {

constexpr int kSignificantDigits = 18;

// A precision of -1 means none was given: two decimals for a real value, no zero padding for an
// integer.
struct TSpec {
  bool leftAlign = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

[[noreturn]] void BadFormat(std::string_view fmt) {
  throw std::invalid_argument("Format '" + std::string(fmt) +
                              "' invalid or incompatible with argument");
}

// Number of characters (UTF-8 code points) in text, for padding.
int DisplayWidth(const std::string& text) {
  int n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so a three-byte separator counts
  // once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Pad(std::string text, const TSpec& spec) {
  const int fill = spec.width - DisplayWidth(text);
  // The width is a minimum; longer text is never cut.
  if (fill <= 0) return text;
  return spec.leftAlign ? text + std::string(fill, ' ') : std::string(fill, ' ') + text;
}

std::string FormatInteger(int64_t value, const TSpec& spec) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : value;
  std::string digits = std::to_string(magnitude);
  // The zeros go in before the sign, so -7 with precision 3 becomes -007.
  if (spec.precision > static_cast<int>(digits.size()))
    digits.insert(0, spec.precision - digits.size(), '0');
  return Pad(negative ? "-" + digits : digits, spec);
}

std::string GroupThousands(const std::string& integerPart, const std::string& separator) {
  std::string out;
  const size_t n = integerPart.size();
  for (size_t i = 0; i < n; ++i) {
    // A separator goes where the digits still to come are a multiple of three: in 1234567 before
    // the 2 and the 5. The test of i keeps one from leading 100000.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integerPart[i];
  }
  return out;
}

// Fixed notation of |value| with the given decimals, from its 18 significant digits rounded
// half away from zero; returns the integer and fraction digits.
void FixedDigits(Extended magnitude, int decimals, std::string& integerPart,
                 std::string& fraction) {
  // std::to_chars never looks at the C library's locale (which Qt sets to the user's), so
  // its output is always "d.ddddddddddddddddde[+-]XX".
  char buf[64];
  // The value must be finite: the loop below stops only at an 'e', which infinity and NaN do not
  // have. FormatReal deals with those first.
  const std::to_chars_result end = std::to_chars(buf, buf + sizeof buf, magnitude,
                                                 std::chars_format::scientific,
                                                 kSignificantDigits - 1);
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = 0;  // value = 0.digits * 10^(exponent + 1)
  // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end.ptr, exponent);

  int pointPos = exponent + 1;  // digits before the decimal point
  // The number of digits that survive. For 9.96 with one decimal it is 2; the 6 rounds up, "99"
  // turns into "00", a 1 goes in front and pointPos becomes 2, giving 10.0.
  const int keep = pointPos + decimals;
  // Even the first digit lies beyond the rounding place, as for 0.001 with one decimal (keep =
  // -1), so the result is zero.
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // The carry ran past the first digit. This also covers keep = 0: 0.05 with one decimal
        // leaves no digits, then gains the 1 of 0.1.
        digits.insert(digits.begin(), '1');
        ++pointPos;
      }
    }
  }
  // Lay the kept digits out around the decimal point.
  if (pointPos < 0) {
    // A value such as 0.001 has pointPos -2 and needs two zeros between the point and its first
    // digit.
    digits.insert(0, -pointPos, '0');
    pointPos = 0;
  }
  if (static_cast<int>(digits.size()) < pointPos + decimals)
    digits.append(pointPos + decimals - digits.size(), '0');
  integerPart = digits.substr(0, pointPos);
  fraction = digits.substr(pointPos, decimals);
  const size_t firstNonZero = integerPart.find_first_not_of('0');
  // A value below 1 has no integer digits at all here and still needs its "0".
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
}

std::string FormatReal(Extended value, const TSpec& spec, const TFormatSettings& settings) {
  if (std::isnan(value)) return Pad("NAN", spec);
  if (std::isinf(value)) return Pad(value < 0 ? "-INF" : "INF", spec);
  const int decimals = spec.precision < 0 ? 2 : spec.precision;
  std::string integerPart, fraction;
  FixedDigits(std::fabs(value), decimals, integerPart, fraction);
  // Judged after rounding, so that -0.4 without decimals loses its sign; an empty fraction counts
  // as zero.
  const bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = value < 0 && !zero ? "-" : "";
  text += spec.conversion == 'n' ? GroupThousands(integerPart, settings.ThousandSeparator)
                                 : integerPart;
  if (decimals > 0) text += settings.DecimalSeparator + fraction;
  return Pad(text, spec);
}

// Leaves i at the first character that is no digit and returns 0 if there was none, so "%.f" means
// no decimals.
int ReadNumber(std::string_view fmt, size_t& i) {
  int n = 0;
  while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') n = n * 10 + (fmt[i++] - '0');
  return n;
}

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings) {
  std::string out;
  const TFormatArg* arg = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (++i >= fmt.size()) BadFormat(fmt);
    if (fmt[i] == '%') {
      out += '%';
      continue;
    }
    TSpec spec;
    if (fmt[i] == '-') {
      spec.leftAlign = true;
      ++i;
    }
    spec.width = ReadNumber(fmt, i);
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      spec.precision = ReadNumber(fmt, i);
    }
    // Tested before fmt[i] is read, as the text may end after a flag, width or precision.
    if (i >= fmt.size() || arg == args.end()) BadFormat(fmt);
    spec.conversion = fmt[i];
    switch (spec.conversion) {
      case 'd':
        if (!arg->IsInteger()) BadFormat(fmt);
        out += FormatInteger(arg->Integer(), spec);
        break;
      case 'f':
      case 'n':
        if (arg->IsInteger()) BadFormat(fmt);
        out += FormatReal(arg->Real(), spec, settings);
        break;
      default:
        BadFormat(fmt);
    }
    // Reached only after a real conversion; "%%" and plain characters take no argument.
    ++arg;
  }
  return out;
}

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args) {
  return Format(fmt, args, FormatSettings);
}
