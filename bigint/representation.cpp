// Construction, assignment, signs, comparison and the conversion to a 64-bit integer.

#include <algorithm>
#include <limits>

#include "bigint/internal.h"

namespace {

// x := (negative ? -m : m) in x's own Base: groups written least significant first.
void AssignMagnitude(TInteger& x, uint64_t m, bool negative) {
  x.fDigits.clear();
  if (m == 0) {
    x.fDigits.push_back(0);
    x.Sign = 0;
    return;
  }
  // The division runs on the unsigned value because 2^63 does not fit int64_t. At base 1000 the
  // value 1234567 yields 567, 234 and 1, and stopping at m = 0 leaves no zero group on top.
  const auto base = static_cast<uint64_t>(x.Base);
  while (m > 0) {
    x.fDigits.push_back(static_cast<int64_t>(m % base));
    m /= base;
  }
  x.Sign = negative ? -1 : 1;
}

// The magnitude of v, exact also for -2^63.
uint64_t Magnitude(int64_t v) {
  // Unsigned subtraction wraps modulo 2^64, so -7 gives 7 and -2^63 gives 2^63, where a signed -v
  // would overflow.
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

}  // namespace

TInteger::TInteger() : fDigits{0}, Base(DigitBase) {}

TInteger::TInteger(int64_t value) { Assign(value); }

void TInteger::Create(int64_t initialValue) { Assign(initialValue); }

void TInteger::Free() {
  fDigits.clear();
  Sign = 0;
}

void TInteger::Assign(const TInteger& I2) {
  if (Base == 0) Base = I2.Base;  // a record never created takes the source's base
  if (I2.Base == Base) {
    if (&I2 != this) fDigits = I2.fDigits;
    Sign = I2.Sign;
    // The source may be freed or padded; trimming turns an empty copy into a single zero group.
    bigint::Trim(*this);
  } else {
    // Groups cut at another base would stand for a different value here, so the value travels as
    // decimal text.
    Assign(I2.ConvertToDecimalString(false));
  }
}

void TInteger::Assign(int64_t I2) {
  // The record moves to the current digit base here; AssignSmall alone keeps the base it finds.
  Base = DigitBase;
  bigint::AssignSmall(*this, I2);
}

void TInteger::AssignZero() {
  fDigits.assign(1, 0);
  Sign = 0;
}

void TInteger::AssignOne() {
  fDigits.assign(1, 1);
  Sign = 1;
}

void TInteger::AbsoluteValue() {
  if (Sign < 0) Sign = 1;
}

void TInteger::ChangeSign() { Sign = -Sign; }

void TInteger::SetSign(int32_t s) { Sign = s > 0 ? 1 : s < 0 ? -1 : 0; }

int32_t TInteger::GetSign() const { return Sign; }

bool TInteger::IsPositive() const { return Sign > 0; }

bool TInteger::IsNegative() const { return Sign < 0; }

bool TInteger::IsZero() const { return Sign == 0; }

// Higher groups are multiples of an even base, so group 0 alone decides the parity.
bool TInteger::IsOdd() const { return !fDigits.empty() && (fDigits[0] & 1) != 0; }

int32_t TInteger::GetBase() const { return Base; }

int32_t TInteger::DigitCount() const {
  if (fDigits.empty()) return 0;
  // Groups below the top count in full, leading zeros included: 100000 is {0, 1} at base 100000
  // and gives 5 + 1 = 6. A zero top group adds nothing, so zero has 0 digits.
  const int32_t t = bigint::GroupCount(*this) - 1;
  const int32_t inner = t * bigint::GetGroupDigits(*this);
  return fDigits.back() == 0 ? inner : inner + bigint::DecimalDigits(fDigits.back());
}

int32_t TInteger::Compare(const TInteger& I2) const {
  if (Sign < I2.Sign) return -1;
  if (Sign > I2.Sign) return 1;
  if (Sign == 0) return 0;
  const bigint::TSameBase other(*this, I2);
  const int32_t c = bigint::CompareAbs(*this, *other);
  // The signs are equal here, and of two negative values the larger magnitude is the smaller
  // value.
  return Sign < 0 ? -c : c;
}

int32_t TInteger::Compare(int64_t I2) const {
  bigint::TScratch other(I2, Base);
  return Compare(*other);
}

bool TInteger::ConvertToInt64(int64_t& N) const {
  constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
  const auto base = static_cast<uint64_t>(Base);
  uint64_t m = 0;
  for (auto g = fDigits.rbegin(); g != fDigits.rend(); ++g) {
    const auto group = static_cast<uint64_t>(*g);
    // Tested before multiplying, so m * base + group cannot pass 2^63 - 1. This also rejects
    // -2^63, and N is left untouched on failure.
    if (m > (kMax - group) / base) return false;
    m = m * base + group;
  }
  const auto value = static_cast<int64_t>(m);
  N = Sign < 0 ? -value : value;
  return true;
}

namespace bigint {

int32_t GroupCount(const TInteger& x) { return static_cast<int32_t>(x.fDigits.size()); }

void SetGroupCount(TInteger& x, int32_t n) { x.fDigits.resize(n < 0 ? 0 : n, 0); }

void Trim(TInteger& x) {
  if (x.fDigits.empty()) {
    x.AssignZero();
    return;
  }
  size_t n = x.fDigits.size();
  while (n > 1 && x.fDigits[n - 1] == 0) --n;
  x.fDigits.resize(n);
  // Clearing the sign rules out a negative zero, which Compare would order by its sign.
  if (n == 1 && x.fDigits[0] == 0) x.Sign = 0;
}

int32_t GetGroupDigits(const TInteger& x) {
  if (x.Base == DigitBase) return GroupDigits;
  int32_t digits = 0;
  for (int32_t b = x.Base; b > 1; b /= 10) ++digits;
  return digits;
}

int32_t CompareAbs(const TInteger& a, const TInteger& b) {
  if (a.Sign == 0 && b.Sign == 0) return 0;
  // More groups means larger only if both are trimmed and share one base.
  if (a.fDigits.size() != b.fDigits.size()) return a.fDigits.size() > b.fDigits.size() ? 1 : -1;
  for (size_t i = a.fDigits.size(); i-- > 0;) {
    if (a.fDigits[i] != b.fDigits[i]) return a.fDigits[i] > b.fDigits[i] ? 1 : -1;
  }
  return 0;
}

void AssignSmall(TInteger& x, int64_t v) {
  if (v > -x.Base && v < x.Base) {
    x.fDigits.assign(1, v < 0 ? -v : v);
    x.Sign = v > 0 ? 1 : v < 0 ? -1 : 0;
  } else {
    AssignMagnitude(x, Magnitude(v), v < 0);
  }
}

int32_t DecimalDigits(int64_t group) {
  int32_t digits = 1;
  for (; group >= 10; group /= 10) ++digits;
  return digits;
}

// The largest group is B - 1: 99999 has 5 digits, while 100000 itself would count 6.
int32_t BaseDigits(int64_t B) { return DecimalDigits(B - 1); }

TInteger GroupRange(const TInteger& x, size_t k, size_t count) {
  TInteger part;
  part.Base = x.Base;
  const size_t size = x.fDigits.size();
  const size_t end = std::min(size, k + count);
  if (k < end) {
    part.fDigits.assign(x.fDigits.begin() + static_cast<std::ptrdiff_t>(k),
                        x.fDigits.begin() + static_cast<std::ptrdiff_t>(end));
    part.Sign = 1;
  }
  // A slice can end in zero groups: the lowest two of {5, 0, 7} are {5, 0}, trimmed to {5}. The
  // sign of x is not carried over.
  Trim(part);
  return part;
}

void ShiftUp(TInteger& x, size_t k) {
  // Zero stays a single group, since padding it would break the normal form.
  if (!x.IsZero()) x.fDigits.insert(x.fDigits.begin(), k, 0);
}

void ShiftDown(TInteger& x, size_t k) {
  if (k >= x.fDigits.size()) {
    x.AssignZero();
    return;
  }
  // Dropping k groups divides by Base^k, rounding towards zero: -1234567 at base 1000 with k = 1
  // becomes -1234.
  x.fDigits.erase(x.fDigits.begin(), x.fDigits.begin() + static_cast<std::ptrdiff_t>(k));
  Trim(x);
}

}  // namespace bigint
