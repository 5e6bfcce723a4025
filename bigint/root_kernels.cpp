// The root kernels for values beyond 2^63-1. The square root by the divide-and-conquer
// method (the "Karatsuba square root"): the root of the top half of the value gives the top
// half of the root, and one division of half the length gives the rest. Other roots by
// Newton's iteration from above, started from the root of the value's top part, so that
// each level doubles the length of the root it knows.

#include <algorithm>
#include <cmath>
#include <string>

#include "bigint/internal.h"

namespace {

using bigint::GroupRange;
using bigint::ShiftUp;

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
  q.Square();
  r.Subtract(q);
  // With the top group normalised the root is at most one too large.
  while (r.IsNegative()) {
    r.Add(s);
    r.Add(s);
    r.Subtract(1);
    s.Subtract(1);
  }
}

// A value above the r-th root of x (r >= 3): 10^(log10(x) / r) from the top groups, widened
// by far more than its rounding, in x's base.
void RootEstimate(const TInteger& x, int64_t r, TInteger& estimate) {
  const size_t groups = x.fDigits.size();
  const size_t lowest = groups > 3 ? groups - 3 : 0;
  long double top = 0;
  for (size_t i = groups; i-- > lowest;) {
    top = top * static_cast<long double>(x.Base) + static_cast<long double>(x.fDigits[i]);
  }
  const long double digits =
      (std::log10(top) + static_cast<long double>(lowest) * bigint::GetGroupDigits(x)) /
      static_cast<long double>(r);
  // estimate := m 10^e with m below 10^18 + 2.
  const auto e = static_cast<int64_t>(std::max(0.0L, std::floor(digits) - 17));
  const long double m = std::pow(10.0L, digits - static_cast<long double>(e));
  const auto mantissa = static_cast<int64_t>(std::ceil(m * (1 + 1e-12L))) + 1;
  estimate.Base = x.Base;
  estimate.Assign(std::to_string(mantissa) + std::string(static_cast<size_t>(e), '0'));
}

// power := g^r and whether it exceeds x.
bool PowerAbove(const TInteger& x, const TInteger& g, int64_t r, TInteger& power) {
  power.Assign(g);
  power.Pow(r);
  return power.Compare(x) > 0;
}

// g := floor(x^(1/r)) for r >= 3, x beyond 2^63-1 and g at or above that root on entry: the
// integer Newton iteration g := ((r-1) g + x div g^(r-1)) div r decreases while g is above the
// root and never passes below it, so the root is where a step does not decrease, or the first
// g with g^r <= x.
void NewtonFromAbove(const TInteger& x, int64_t r, TInteger& g) {
  TInteger next;
  TInteger power;
  next.Base = power.Base = x.Base;
  for (;;) {
    power.Assign(g);
    power.Pow(r - 1);
    next.Assign(x);
    next.Divide(power);
    power.Assign(g);
    power.Mult(r - 1);
    next.Add(power);
    next.Divide(r);
    if (next.Compare(g) >= 0) return;
    g.Assign(next);
    if (!PowerAbove(x, g, r, power)) return;
  }
}

}  // namespace

namespace bigint {

void NewtonRoot(TInteger& x, int64_t r) {
  // The root has about k groups; the root s of x div B^(r t), for t a little below k/2,
  // gives (s + 1) B^t, above the root of x and good to about half its groups.
  const auto groups = static_cast<int64_t>(x.fDigits.size());
  const int64_t k = (groups + r - 1) / r;
  const int64_t t = (k - 3) / 2;
  TInteger g;
  g.Base = x.Base;
  if (t >= 1) {
    g = GroupRange(x, static_cast<size_t>(r * t), static_cast<size_t>(groups - r * t));
    int64_t small = 0;
    if (g.ConvertToInt64(small)) {
      AssignSmall(g, SmallRoot(small, r));
    } else {
      NewtonRoot(g, r);
    }
    g.Add(1);
    ShiftUp(g, static_cast<size_t>(t));
  } else {
    RootEstimate(x, r, g);
    TInteger power;
    power.Base = x.Base;
    while (!PowerAbove(x, g, r, power)) g.Mult(2);  // the estimate is meant to be above
  }
  NewtonFromAbove(x, r, g);
  x.Assign(g);
}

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
  TInteger root;
  TInteger remainder;
  SquareRootRemainder(scaled, h, root, remainder);
  if (c > 1) DivideRemInt64(root, c);
  x.Assign(root);
}

}  // namespace bigint
