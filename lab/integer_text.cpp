/*
 * Reads and writes decimal integers exactly, going through unsigned values where the signed type
 * is too narrow.
 */
#include "lab/integer_text.h"

#include <charconv>
#include <cstdint>

std::optional<TInt128> ParseInteger64(std::string_view text) {
  const char* end = text.data() + text.size();
  if (!text.empty() && text[0] == '-') {
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  }
  uint64_t value = 0;
  // from_chars takes no plus sign, so it is stepped over here; "+-5" still fails, as the unsigned
  // form takes no minus.
  const char* begin = text.data() + (!text.empty() && text[0] == '+');
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string IntegerText(TInt128 value) {
  const bool negative = value < 0;
  // Unsigned subtraction wraps, so even the lowest TInt128, whose negation does not fit, gets its
  // magnitude.
  TUInt128 magnitude = negative ? TUInt128(0) - TUInt128(value) : TUInt128(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? "-" + digits : digits;
}
