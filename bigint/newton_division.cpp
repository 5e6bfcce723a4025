// Division of long magnitudes by Newton's reciprocal. The reciprocal floor(B^L / w), to within a
// few units, is built from the reciprocal of w's top half at half the precision and one
// Newton step, x := x + x (B^L - w x) / B^L; the quotient is the dividend's top groups times
// the reciprocal of the divisor's top groups, made exact by the remainder. Each
// level costs a few products, so with the transform products the division grows about as a
// product does.

#include <algorithm>

#include "bigint/internal.h"

namespace {

using bigint::GroupRange;
using bigint::ShiftDown;
using bigint::ShiftUp;

// Quotients and divisors from this many decimal digits, or groups, on both sides take the
// reciprocal; below, the schoolbook long division is faster. (The groups bound serves the
// small bases, whose schoolbook rows hold few digits; it lies above the transform's start at
// base 10, below which the reciprocal's products would be Karatsuba's on one-digit groups.)
constexpr int64_t kNewtonMinDigits = 15000;
constexpr int64_t kNewtonMinGroups = 4000;

// B^L as a record in base B.
TInteger PowerOfBase(size_t L, int32_t B) {
  TInteger x;
  x.Base = B;
  x.fDigits.assign(L + 1, 0);
  x.fDigits.back() = 1;
  x.Sign = 1;
  return x;
}

// x := x + d, e := e - d w, until 0 <= e < w: the exact floor once x is within a few units.
void Correct(TInteger& x, TInteger& e, const TInteger& w) {
  while (e.IsNegative()) {
    x.Subtract(1);
    e.Add(w);
  }
  while (e.Compare(w) >= 0) {
    x.Add(1);
    e.Subtract(w);
  }
}

// About floor(B^L / w), a few units either way, for positive trimmed w of t groups and
// L >= t.
TInteger Reciprocal(const TInteger& w, size_t L) {
  const size_t t = w.fDigits.size();
  const size_t k = L - t + 1;  // the groups of the result, at most
  TInteger x;
  x.Base = w.Base;
  TInteger e = PowerOfBase(L, w.Base);
  if (!bigint::NewtonDivisionApplies(L + 1, t, w.Base)) {
    TInteger r;
    x = e;
    x.DivideRem(w, r);
    return x;
  }
  // The reciprocal of w's top th groups at kh groups of precision, scaled up to k groups,
  // is good to about kh groups; the Newton step x := x + x e / B^L, e = B^L - w x, doubles
  // that. Its correction term has about k - kh groups, so the top m groups of x and of e give
  // it to within a unit or two.
  const size_t kh = k / 2 + 2;
  const size_t th = std::min(t, kh + 1);
  x = Reciprocal(GroupRange(w, t - th, th), kh + th - 1);
  ShiftUp(x, k - kh);
  TInteger product = w;
  product.Mult(x);
  e.Subtract(product);
  if (e.IsZero()) return x;
  const size_t m = k - kh + 3;
  const size_t dx = x.fDigits.size() > m ? x.fDigits.size() - m : 0;
  const size_t de = e.fDigits.size() > m ? e.fDigits.size() - m : 0;
  product = GroupRange(x, dx, m);
  TInteger top = GroupRange(e, de, m);
  top.SetSign(e.Sign);
  product.Mult(top);
  if (dx + de <= L) {
    ShiftDown(product, L - dx - de);
  } else {
    ShiftUp(product, dx + de - L);
  }
  x.Add(product);
  return x;
}

}  // namespace

namespace bigint {

bool NewtonDivisionApplies(size_t m, size_t n, int64_t B) {
  const int64_t digits = bigint::BaseDigits(B);
  const auto shorter = static_cast<int64_t>(std::min(n, m - n + 1));
  return shorter * digits >= kNewtonMinDigits || shorter >= kNewtonMinGroups;
}

void NewtonDivide(const TInteger& u, const TInteger& v, TInteger& quotient,
                  TInteger& remainder) {
  const size_t m = u.fDigits.size();
  const size_t n = v.fDigits.size();
  const size_t k = m - n + 1;  // the groups of the quotient, at most
  // The divisor's top t groups; their reciprocal has about k + 1 groups.
  const size_t t = std::min(n, k + 1);
  const size_t s = n - t;
  const size_t L = k + t;
  quotient = GroupRange(u, s, m - s);
  quotient.Mult(Reciprocal(GroupRange(v, s, t), L));
  ShiftDown(quotient, L);
  // The estimate is at most a few units off: the remainder makes it exact.
  remainder = v;
  remainder.Mult(quotient);
  remainder.ChangeSign();
  remainder.Add(u);
  Correct(quotient, remainder, v);
}

}  // namespace bigint
