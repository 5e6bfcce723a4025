// The operator forms: each builds a fresh result at DigitBase from the left operand and applies
// the method with the right one; the operands are never changed.

#include <limits>
#include <ostream>

#include "bigint/tinteger.h"

namespace {

// A fresh value at DigitBase holding a.
TInteger Fresh(const TInteger& a) {
  TInteger result;
  result.Assign(a);
  return result;
}

}  // namespace

// A value beyond the 64-bit range saturates to the nearest end of it (so -2^63 converts
// exactly).
TInteger::operator int64_t() const {
  int64_t n = 0;
  if (ConvertToInt64(n)) return n;
  return Sign < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

TInteger::operator std::string() const { return ConvertToDecimalString(true); }

TInteger operator-(const TInteger& a) {
  TInteger result = Fresh(a);
  result.ChangeSign();
  return result;
}

TInteger operator+(const TInteger& a, const TInteger& b) {
  TInteger result = Fresh(a);
  result.Add(b);
  return result;
}

TInteger operator-(const TInteger& a, const TInteger& b) {
  TInteger result = Fresh(a);
  result.Subtract(b);
  return result;
}

TInteger operator*(const TInteger& a, const TInteger& b) {
  TInteger result = Fresh(a);
  result.Mult(b);
  return result;
}

TInteger operator/(const TInteger& a, const TInteger& b) {
  TInteger result = Fresh(a);
  result.Divide(b);
  return result;
}

TInteger operator%(const TInteger& a, const TInteger& b) {
  TInteger result = Fresh(a);
  result.Modulo(b);
  return result;
}

TInteger& TInteger::operator++() {
  Assign(*this + TInteger(1));
  return *this;
}

TInteger& TInteger::operator--() {
  Assign(*this - TInteger(1));
  return *this;
}

TInteger TInteger::operator++(int) {
  TInteger previous = Fresh(*this);
  ++*this;
  return previous;
}

TInteger TInteger::operator--(int) {
  TInteger previous = Fresh(*this);
  --*this;
  return previous;
}

bool operator==(const TInteger& a, const TInteger& b) { return a.Compare(b) == 0; }
bool operator!=(const TInteger& a, const TInteger& b) { return a.Compare(b) != 0; }
bool operator<(const TInteger& a, const TInteger& b) { return a.Compare(b) < 0; }
bool operator<=(const TInteger& a, const TInteger& b) { return a.Compare(b) <= 0; }
bool operator>(const TInteger& a, const TInteger& b) { return a.Compare(b) > 0; }
bool operator>=(const TInteger& a, const TInteger& b) { return a.Compare(b) >= 0; }

std::ostream& operator<<(std::ostream& os, const TInteger& x) {
  return os << x.ConvertToDecimalString(false);
}
