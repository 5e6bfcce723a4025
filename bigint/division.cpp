// The division family: truncated, floored and Euclidean quotient and remainder, the in-place
// division by a 64-bit value, and halving. All rest on one division of magnitudes: a short
// division for a one-group divisor, else a normalised schoolbook long division, or for long
// quotients and divisors Newton's reciprocal (newton_division.cpp).

#include "bigint/internal.h"
#include "platform/messages.h"

namespace bigint {
namespace {

TGroups Groups(TInteger& x) { return x.fDigits; }
TConstGroups Groups(const TInteger& x) { return x.fDigits; }

// Long division of magnitudes, dividend at least as long as the divisor (n >= 2 groups):
// quotient := dividend div divisor, remainder := dividend mod divisor (untrimmed). Newton's
// reciprocal when quotient and divisor are both long, else the schoolbook division. Signs
// are left to the caller.
void LongDivide(const TInteger& dividend, const TInteger& divisor, TInteger& quotient,
                TInteger& remainder) {
  const size_t m = dividend.fDigits.size();
  const size_t n = divisor.fDigits.size();
  if (NewtonDivisionApplies(m, n, dividend.Base)) {
    NewtonDivide(dividend, divisor, quotient, remainder);
    return;
  }
  TScratch work;
  SetGroupCount(*work, static_cast<int32_t>(m + 1));
  quotient.fDigits.resize(m - n + 1);
  remainder.fDigits.resize(n);
  LongDivideGroups(Groups(dividend), Groups(divisor), Groups(quotient), Groups(remainder),
                   Groups(*work), dividend.Base);
}

// quotient := |dividend| div |divisor| and remainder := |dividend| mod |divisor|, untrimmed,
// in the dividend's base, for |dividend| >= |divisor| > 0. A divisor whose only group is not
// positive (a record out of normal form) shows "Division Overflow" and leaves the quotient
// holding the dividend and the remainder as it was.
void DivideMagnitudes(const TInteger& dividend, const TInteger& divisor, TInteger& quotient,
                      TInteger& remainder) {
  const int64_t B = dividend.Base;
  quotient.Base = dividend.Base;
  remainder.Base = dividend.Base;
  if (divisor.fDigits.size() == 1) {
    const int64_t g = divisor.fDigits[0];
    if (g <= 0) {
      ShowMessage("Division Overflow");
      quotient.fDigits = dividend.fDigits;
      return;
    }
    quotient.fDigits.resize(dividend.fDigits.size());
    remainder.fDigits.assign(1, DivByGroup(Groups(quotient), Groups(dividend), g, B));
    return;
  }
  LongDivide(dividend, divisor, quotient, remainder);
}

// Whether x has at most one group; and the signed value of such a record (0 without groups).
bool IsOneGroup(const TInteger& x) { return x.fDigits.size() <= 1; }
int64_t OneGroupValue(const TInteger& x) { return x.fDigits.empty() ? 0 : x.Sign * x.fDigits[0]; }

// A division whose remainder target is the dividend itself: self ends holding the remainder.
void DivideIntoSelf(TInteger& self, const TInteger& I2,
                    void (TInteger::*division)(const TInteger&, TInteger&)) {
  TScratch remain;
  (self.*division)(I2, *remain);
  self.Assign(*remain);
}

}  // namespace

int64_t DivideRemInt64(TInteger& x, int64_t d) {
  if (d == 0 || d == 1) return 0;
  if (d == 2) {
    const int64_t r = x.IsOdd() ? (x.Sign < 0 ? -1 : 1) : 0;
    HalveMagnitude(x);
    return r;
  }
  const int64_t B = x.Base;
  if (d >= B || d <= -B) {
    TScratch divisor(d);
    TScratch remain;
    x.DivideRem(*divisor, *remain);
    int64_t r = 0;
    remain->ConvertToInt64(r);  // |r| < |d|, so it converts
    return r;
  }
  int64_t r = DivByGroup(Groups(x), Groups(x), d < 0 ? -d : d, B);
  if (x.Sign < 0) r = -r;
  if (d < 0) x.Sign = -x.Sign;
  Trim(x);
  return r;
}

void HalveMagnitude(TInteger& x) {
  auto& g = x.fDigits;
  for (size_t i = g.size(); i-- > 1;) {
    if ((g[i] & 1) != 0) g[i - 1] += x.Base;
    g[i] >>= 1;
  }
  if (!g.empty()) g[0] >>= 1;
  Trim(x);
}

}  // namespace bigint

using bigint::TScratch;

void TInteger::DivideRem(const TInteger& I2, TInteger& remain) {
  if (&remain == this) {
    bigint::DivideIntoSelf(*this, I2, &TInteger::DivideRem);
    return;
  }
  TScratch divisor(I2);
  TScratch dividend(*this);
  const int32_t quotientSign = Sign == divisor->Sign ? 1 : -1;
  const int32_t dividendSign = Sign;
  divisor->AbsoluteValue();
  dividend->AbsoluteValue();
  if (divisor->IsZero()) {
    remain.AssignZero();
    AbsoluteValue();
    return;
  }
  if (bigint::CompareAbs(*dividend, *divisor) < 0) {
    remain.Assign(*this);
    AssignZero();
    return;
  }
  bigint::DivideMagnitudes(*dividend, *divisor, *this, remain);
  remain.Sign = dividendSign;
  Sign = quotientSign;
  bigint::Trim(remain);
  bigint::Trim(*this);
}

void TInteger::DivideRemTrunc(const TInteger& I2, TInteger& remain) { DivideRem(I2, remain); }

void TInteger::DivideRemFloor(const TInteger& I2, TInteger& remain) {
  if (&remain == this) {
    bigint::DivideIntoSelf(*this, I2, &TInteger::DivideRemFloor);
    return;
  }
  TScratch divisor(I2);  // I2 may be remain, which the division overwrites
  DivideRem(*divisor, remain);
  if (!remain.IsZero() && remain.Sign != divisor->Sign) {
    Subtract(1);
    remain.Add(*divisor);
  }
}

void TInteger::DivideRemEuclidean(const TInteger& I2, TInteger& remain) {
  if (&remain == this) {
    bigint::DivideIntoSelf(*this, I2, &TInteger::DivideRemEuclidean);
    return;
  }
  TScratch divisor(I2);
  DivideRem(*divisor, remain);
  if (!remain.IsNegative()) return;
  if (divisor->IsNegative()) {
    Add(1);
    remain.Subtract(*divisor);
  } else {
    Subtract(1);
    remain.Add(*divisor);
  }
}

void TInteger::Divide(const TInteger& I2) {
  if (bigint::IsOneGroup(I2)) {
    bigint::DivideRemInt64(*this, bigint::OneGroupValue(I2));
    return;
  }
  TScratch remain;
  DivideRem(I2, *remain);
}

void TInteger::Divide(int64_t I2) { bigint::DivideRemInt64(*this, I2); }

void TInteger::Modulo(const TInteger& I2) {
  if (bigint::IsOneGroup(I2)) {
    const int64_t r = bigint::DivideRemInt64(*this, bigint::OneGroupValue(I2));
    bigint::AssignSmall(*this, r);
    return;
  }
  TScratch remain;
  DivideRem(I2, *remain);
  Assign(*remain);
}

void TInteger::Modulo(int64_t N) { bigint::AssignSmall(*this, bigint::DivideRemInt64(*this, N)); }
