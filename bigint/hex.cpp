// Hexadecimal text: reading by multiplying by 16 and adding, writing by dividing by 16.

#include <algorithm>
#include <string>

#include "bigint/internal.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of a hexadecimal digit (either case), or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool TInteger::AssignHex(std::string_view HexStr) {
  AssignZero();
  for (const char c : HexStr) {
    Mult(16);
    const int digit = HexValue(c);
    if (digit < 0) return false;
    Add(digit);
  }
  return true;
}

std::string TInteger::ConvertToHexString() const {
  bigint::TScratch a(*this);
  bigint::TScratch sixteen(16);
  bigint::TScratch r;
  // A negative value is written as '-' and the digits of its magnitude.
  a->AbsoluteValue();
  std::string text;
  do {
    a->DivideRem(*sixteen, *r);
    int64_t digit = 0;
    r->ConvertToInt64(digit);
    text.push_back(kHexDigits[digit]);
  } while (!a->IsZero());
  if (IsNegative()) text.push_back('-');
  std::reverse(text.begin(), text.end());
  return text;
}
