// The integer square root by the divide-and-conquer method (the "Karatsuba square root"):
// the root of the top half of the value gives the top half of the root, and one division
// of half the length gives the rest. Its cost is that of a few half-length divisions.

#include <algorithm>
#include <cmath>

#include "bigint/internal.h"

namespace {

// The value of the groups k .. k+count-1 of x (count may run past the top), trimmed, in x's
// base.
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
  bigint::Trim(part);
  return part;
}

// x := x times B^k (x's base).
void ShiftUp(TInteger& x, size_t k) {
  if (!x.IsZero()) x.fDigits.insert(x.fDigits.begin(), k, 0);
}

// s := floor(sqrt(n)) and r := n - s^2, for B^(2h)/4 <= n < B^(2h) (the root has h groups and
// its top group is at least B/2): the root of the top 2(h-l) groups gives the top h-l groups of
// the root, the division of the next l groups by twice that root the low l groups.
void SquareRootRemainder(const TInteger& n, size_t h, TInteger& s, TInteger& r) {
  int64_t small = 0;
  if (n.ConvertToInt64(small)) {
    const int64_t root = bigint::SmallRoot(small, 2);
    s.Base = r.Base = n.Base;
    bigint::AssignSmall(s, root);
    bigint::AssignSmall(r, small - root * root);
    return;
  }
  const size_t l = h / 2;
  TInteger high;
  TInteger highRemainder;
  SquareRootRemainder(GroupRange(n, 2 * l, 2 * (h - l)), h - l, high, highRemainder);
  // (q, u) := (highRemainder B^l + n's groups l .. 2l-1) divided by 2 high.
  TInteger q = highRemainder;
  ShiftUp(q, l);
  q.Add(GroupRange(n, l, l));
  TInteger twice = high;
  twice.Add(high);
  TInteger u;
  u.Base = n.Base;
  q.DivideRem(twice, u);
  // s := high B^l + q; r := u B^l + n's low l groups - q^2.
  s = high;
  ShiftUp(s, l);
  s.Add(q);
  r = u;
  ShiftUp(r, l);
  r.Add(GroupRange(n, 0, l));
  if (q.fDigits.size() >= static_cast<size_t>(bigint::kKaratsubaMinGroups)) {
    q.FastSquare();
  } else {
    q.Square();
  }
  r.Subtract(q);
  // With the top group normalised the root is at most one too large.
  while (r.IsNegative()) {
    r.Add(s);
    r.Add(s);
    r.Subtract(1);
    s.Subtract(1);
  }
}

}  // namespace

namespace bigint {

void SquareRoot(TInteger& x) {
  const int64_t B = x.Base;
  const size_t groups = x.fDigits.size();
  const size_t h = (groups + 1) / 2;
  // Scale by c^2, the largest that keeps x c^2 below B^(2h), so that x c^2 >= B^(2h)/4; the
  // root of x is then the root of x c^2 divided by c.
  long double top = 0;
  for (size_t i = groups; i-- > 0 && groups - i <= 3;) {
    top += static_cast<long double>(x.fDigits[i]) *
           std::pow(static_cast<long double>(B), static_cast<long double>(i) - 2.0L * h);
  }
  auto c = static_cast<int64_t>(std::sqrt(1.0L / top) * (1.0L - 1e-15L));
  if (c < 1) c = 1;
  TInteger scaled = x;
  scaled.Mult(c * c);
  while (scaled.fDigits.size() > 2 * h) {  // guards the rounding of the estimate of c
    --c;
    scaled.Assign(x);
    scaled.Mult(c * c);
  }
  TInteger remainder;
  SquareRootRemainder(scaled, h, x, remainder);
  if (c > 1) DivideRemInt64(x, c);
}

}  // namespace bigint
