/*
 * Puts message texts into the form in which they are shown.
 */
#include "platform/error_text.h"

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // back() is undefined on an empty string, so emptiness is tested first.
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

std::string EscapedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}
