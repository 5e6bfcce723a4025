// Decimal text: each group maps to a fixed number of decimal digits, so both directions work
// group by group.

#include "bigint/internal.h"
#include "platform/format.h"

// Reads from the right, so the last digit lands in group 0. Characters other than digits and '-'
// are skipped, and a '-' anywhere makes the value negative: "12-3" gives -123. The record keeps
// its own Base.
void TInteger::Assign(std::string_view text) {
  const int32_t digitsPerGroup = bigint::GetGroupDigits(*this);
  // The extra group also keeps the index valid when the digits fill their groups exactly: "99999"
  // at five digits per group ends with group = 1, inside the two groups.
  fDigits.assign(text.size() / digitsPerGroup + 1, 0);
  Sign = 1;
  size_t group = 0;
  int32_t position = 0;  // digit position inside the group
  int64_t scale = 1;     // 10^position
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      fDigits[group] += (c - '0') * scale;
      if (++position == digitsPerGroup) {
        ++group;
        position = 0;
        scale = 1;
      } else {
        scale *= 10;
      }
    } else if (c == '-') {
      Sign = -1;
    }
  }
  // Clears unused top groups; Sign is nonzero until here, even for "" or "-0".
  bigint::Trim(*this);
}

std::string TInteger::ConvertToDecimalString(bool commas) const {
  // Skips zero top groups by count, since a const method cannot trim the record.
  size_t top = fDigits.size();
  while (top > 1 && fDigits[top - 1] == 0) --top;
  if (Sign == 0 || top == 0 || (top == 1 && fDigits[0] == 0)) return "0";

  const int32_t digitsPerGroup = bigint::GetGroupDigits(*this);
  const int32_t topDigits = bigint::DecimalDigits(fDigits[top - 1]);
  const size_t length = topDigits + (top - 1) * digitsPerGroup;
  const size_t signLength = Sign < 0 ? 1 : 0;

  std::string digits(length, '0');
  size_t end = length;  // fill from the right end
  for (size_t g = 0; g < top; ++g) {
    int64_t value = fDigits[g];
    // Inner groups are written at full width to keep their zeros: {0, 1} at base 100000 gives
    // "100000".
    const int32_t count = g + 1 < top ? digitsPerGroup : topDigits;
    for (int32_t k = 0; k < count; ++k) {
      digits[--end] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  }

  const std::string& separator = FormatSettings.ThousandSeparator;
  if (!commas || separator.empty() || length <= 3) {
    return signLength ? "-" + digits : digits;
  }
  std::string text;
  text.reserve(signLength + length + (length - 1) / 3 * separator.size());
  if (signLength) text += '-';
  // Seven digits give a lead of 1, six give 3, so what follows divides evenly into threes.
  const size_t lead = (length - 1) % 3 + 1;  // the leading one to three digits
  text.append(digits, 0, lead);
  for (size_t i = lead; i < length; i += 3) {
    text += separator;
    text.append(digits, i, 3);
  }
  return text;
}
