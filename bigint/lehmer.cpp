// Lehmer's method for the gcd (Knuth, TAOCP 4.5.2, Algorithm L): Euclid's steps on the
// leading 18 digits of a pair, taken only while the quotients of both bracketing
// approximations agree, so they are the true quotients; their cofactor matrix then moves
// the whole pair in one pass. A pair whose leading digits decide no step takes one long
// division.

#include <algorithm>
#include <utility>

#include "bigint/internal.h"

namespace bigint {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int32_t kLeadingDigits = 18;  // the leading part stays below 10^18 < 2^60
// Keeps A x + B y inside 63 bits for groups below 10^6.
constexpr int64_t kCofactorLimit = int64_t{1} << 40;

int64_t DigitCount(const TInteger& x) {
  return GroupDigits * static_cast<int64_t>(x.fDigits.size() - 1) + DecimalDigits(x.fDigits.back());
}

// floor(x / 10^shift) for a shift that leaves at most 18 digits of the larger operand.
int64_t Leading(const TInteger& x, int64_t shift) {
  const auto first = static_cast<size_t>(shift / GroupDigits);
  u128 value = 0;
  for (size_t i = x.fDigits.size(); i-- > first;) value = value * DigitBase + x.fDigits[i];
  for (int64_t r = shift % GroupDigits; r > 0; --r) value /= 10;
  return static_cast<int64_t>(value);
}

// One step of the cofactors: (p, q) := (q, p - quotient q); false, with nothing changed,
// when the new value would leave the limit.
bool StepCofactors(int64_t& p, int64_t& q, int64_t quotient) {
  int64_t product = 0;
  int64_t next = 0;
  if (__builtin_mul_overflow(quotient, q, &product) || __builtin_sub_overflow(p, product, &next) ||
      next > kCofactorLimit || next < -kCofactorLimit) {
    return false;
  }
  p = std::exchange(q, next);
  return true;
}

// floor(s / B) for any sign of s.
template <typename TBase>
inline int64_t FloorDivide(int64_t s, TBase B) {
  return s >= 0 ? s / B : (s + 1) / B - 1;
}

}  // namespace

TLehmerMatrix LehmerMatrix(const TInteger& x, const TInteger& y) {
  // With no more than 18 digits the leading parts are the values themselves, and every
  // quotient is exact.
  const int64_t shift = std::max<int64_t>(DigitCount(x) - kLeadingDigits, 0);
  const bool exact = shift == 0;
  int64_t a = Leading(x, shift);
  int64_t b = Leading(y, shift);  // 0 when y is shorter than the shift
  TLehmerMatrix m;
  for (;;) {
    int64_t q = 0;
    if (exact) {
      if (b == 0) break;
      q = a / b;
    } else {
      if (b + m.C == 0 || b + m.D == 0) break;
      q = (a + m.A) / (b + m.C);
      if (q != (a + m.B) / (b + m.D)) break;
    }
    TLehmerMatrix next = m;
    if (!StepCofactors(next.A, next.C, q) || !StepCofactors(next.B, next.D, q)) break;
    m = next;
    ++m.steps;
    a = std::exchange(b, a - q * b);
  }
  return m;
}

void ApplyLehmerMatrix(TInteger& x, TInteger& y, int64_t A, int64_t B, int64_t C, int64_t D) {
  const size_t n = std::max(x.fDigits.size(), y.fDigits.size());
  x.fDigits.resize(n, 0);
  y.fDigits.resize(n, 0);
  const auto [cx, cy] = WithBase(DigitBase, [&](auto base) {
    int64_t carryX = 0;
    int64_t carryY = 0;
    for (size_t i = 0; i < n; ++i) {
      const int64_t xi = x.fDigits[i];
      const int64_t yi = y.fDigits[i];
      const int64_t s = A * xi + B * yi + carryX;
      const int64_t t = C * xi + D * yi + carryY;
      carryX = FloorDivide(s, base);
      carryY = FloorDivide(t, base);
      x.fDigits[i] = s - carryX * base;
      y.fDigits[i] = t - carryY * base;
    }
    return std::pair{carryX, carryY};
  });
  for (int64_t c = cx; c > 0; c /= DigitBase) x.fDigits.push_back(c % DigitBase);
  for (int64_t c = cy; c > 0; c /= DigitBase) y.fDigits.push_back(c % DigitBase);
  x.Sign = 1;
  y.Sign = 1;
  Trim(x);
  Trim(y);
}

void SwapValues(TInteger& x, TInteger& y) {
  std::swap(x.fDigits, y.fDigits);
  std::swap(x.Sign, y.Sign);
}

void LehmerGcd(TInteger& x, TInteger& y) {
  while (!y.IsZero()) {
    if (DigitCount(x) <= kLeadingDigits) {
      // Both fit one 64-bit value: plain Euclid.
      uint64_t a = static_cast<uint64_t>(Leading(x, 0));
      uint64_t b = static_cast<uint64_t>(Leading(y, 0));
      while (b != 0) a = std::exchange(b, a % b);
      AssignSmall(x, static_cast<int64_t>(a));
      y.AssignZero();
      return;
    }
    const TLehmerMatrix m = LehmerMatrix(x, y);
    if (m.steps == 0) {
      x.Modulo(y);
      SwapValues(x, y);
    } else {
      ApplyLehmerMatrix(x, y, m.A, m.B, m.C, m.D);
    }
  }
}

}  // namespace bigint
