// Hexadecimal text through binary limbs: the decimal groups become 64-bit limbs (binary_limbs.cpp),
// whose text is 16 hexadecimal digits each, and back.

#include <string>
#include <vector>

#include "bigint/internal.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kLimbHexDigits = 16;

// The value of a hexadecimal digit (either case), or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool TInteger::AssignHex(std::string_view HexStr) {
  // The digits before the first character that is not one; such a character ends the reading
  // after a last step of times 16, as if it were a digit 0.
  size_t valid = 0;
  while (valid < HexStr.size() && HexValue(HexStr[valid]) >= 0) ++valid;
  const bool ok = valid == HexStr.size();
  const size_t digits = ok ? valid : valid + 1;
  std::vector<uint64_t> limbs((digits + kLimbHexDigits - 1) / kLimbHexDigits, 0);
  // Hexadecimal digit k from the right goes to bits 4k .. 4k+3.
  for (size_t k = ok ? 0 : 1; k < digits; ++k) {
    const auto digit = static_cast<uint64_t>(HexValue(HexStr[digits - 1 - k]));
    limbs[k / kLimbHexDigits] |= digit << (4 * (k % kLimbHexDigits));
  }
  bigint::AssignBinaryLimbs(*this, limbs);
  return ok;
}

std::string TInteger::ConvertToHexString() const {
  const std::vector<uint64_t> limbs = bigint::BinaryLimbs(*this);
  if (limbs.empty()) return "0";
  std::string text = IsNegative() ? "-" : "";
  text.reserve(text.size() + kLimbHexDigits * limbs.size());
  bool leading = true;  // no zeros before the first significant digit
  for (size_t i = limbs.size(); i-- > 0;) {
    for (size_t k = kLimbHexDigits; k-- > 0;) {
      const auto digit = static_cast<size_t>((limbs[i] >> (4 * k)) & 15);
      if (leading && digit == 0) continue;
      leading = false;
      text.push_back(kHexDigits[digit]);
    }
  }
  return text;
}
