/*
 * Turns typed text into a level: blanks are trimmed, one '+' dropped, and the rest must be a whole
 * number text within the range.
 */
#include "lab/level_text.h"

#include <charconv>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<Extended> LevelFromText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Extended level = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, level, std::chars_format::general);
  // The comparisons are negated so that NaN, for which both are false, is refused too.
  if (ec != std::errc() || stop != end || !(level > 0) || !(level < 0.5L)) return std::nullopt;
  return level;
}
