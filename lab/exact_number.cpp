/*
 * Writes a floating-point value as hexadecimal text and reads it back to the same value. The
 * standard conversions neither write nor take a 0x prefix, so the writer puts sign and prefix in
 * front itself and the reader strips them in that order.
 */
#include "lab/exact_number.h"

#include <charconv>
#include <cmath>

// std::to_chars and std::from_chars never look at the C library's locale, which the window's
// toolkit sets to the user's: a decimal comma would make "0x1,8p+3".

std::string ExactNumberText(Extended value) {
  char buffer[64];
  // Infinities and NaN keep the words to_chars gives them, sign included, without a 0x.
  const bool prefixed = std::isfinite(value);
  const bool negative = std::signbit(value) && prefixed;
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, prefixed ? std::fabs(value) : value,
                    std::chars_format::hex);
  const std::string digits(buffer, end.ptr);
  return prefixed ? (negative ? "-0x" : "0x") + digits : digits;
}

std::optional<Extended> ParseExactNumber(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  const bool negative = first != last && *first == '-';
  if (negative) ++first;
  std::chars_format format = std::chars_format::general;
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    first += 2;
    format = std::chars_format::hex;
  }
  // from_chars would accept a minus of its own, so "--1" and "-0x-1p+0" have to be refused here.
  if (first == last || *first == '-') return std::nullopt;
  Extended value = 0;
  const std::from_chars_result read = std::from_chars(first, last, value, format);
  if (read.ec != std::errc() || read.ptr != last) return std::nullopt;
  return negative ? -value : value;
}
