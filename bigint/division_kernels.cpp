// The magnitude kernels of the division: short division by one group, and the long division
// in fused multiply-subtract rows.

#include <algorithm>
#include <cmath>

#include "bigint/internal.h"

namespace bigint {

int64_t DivByGroup(TGroups t, TConstGroups s, int64_t d, int64_t B) {
  int64_t r = 0;
  for (size_t i = s.size(); i-- > 0;) {
    const int64_t x = r * B + s[i];
    const int64_t q = x / d;
    r = x - q * d;
    t[i] = q;
  }
  return r;
}

int64_t ModByGroup(TConstGroups s, int64_t d, int64_t B) {
  int64_t r = 0;
  for (size_t i = s.size(); i-- > 0;) r = (r * B + s[i]) % d;
  return r;
}

}  // namespace bigint

namespace {

using bigint::TConstGroups;
using bigint::TGroups;

// The exact sums of the estimate's window.
__extension__ typedef __int128 TWide;

// The number s of groups below the top one that the estimate of a quotient group reads:
// (B-1) B^(s-1) >= 8 bound, so that the unread groups below, each of magnitude at most
// bound, move the estimate by less than 1/8. The sums stay below 2^127 for bound <= 2^60.
int32_t WindowGroups(int64_t B, int64_t bound) {
  long double scale = static_cast<long double>(B - 1);
  int32_t s = 1;
  for (; scale < 8.0L * static_cast<long double>(bound); ++s) scale *= static_cast<long double>(B);
  return s;
}

// floor(x / B) for any sign of x.
template <typename TBase>
inline int64_t FloorDiv(int64_t x, TBase B) {
  const int64_t h = x / B;
  return x - h * B < 0 ? h - 1 : h;
}

// Brings w[0 .. |w|-2] into 0 .. B-1 plus the carry from the group below, and adds the last
// carry into the top group: each group splits on its own, so no carry chain runs.
template <typename TBase>
void CarryWithoutChain(TGroups w, TBase B) {
  int64_t below = 0;
  for (size_t k = 0; k + 1 < w.size(); ++k) {
    const int64_t h = FloorDiv(w[k], B);
    w[k] = w[k] - h * B + below;
    below = h;
  }
  w.back() += below;
}

// -1, 0 or +1 comparing two magnitudes of equal length in normal form.
int32_t CompareGroups(TConstGroups a, TConstGroups b) {
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

}  // namespace

namespace bigint {

void LongDivideGroups(TConstGroups u, TConstGroups v, TGroups q, TGroups r, TGroups work,
                      int64_t B, int64_t bound) {
  const size_t m = u.size();
  const size_t n = v.size();
  bound = std::max(bound, 8 * B * B);
  const int32_t s = WindowGroups(B, bound);

  // The divisor in units of B^(n-s), from its top s + 2 groups, and its reciprocal.
  const size_t lowest = n > static_cast<size_t>(s) + 2 ? n - static_cast<size_t>(s) - 2 : 0;
  long double top = 0;
  for (size_t i = n; i-- > lowest;) {
    top = top * static_cast<long double>(B) + static_cast<long double>(v[i]);
  }
  const long double shift = static_cast<long double>(lowest) - static_cast<long double>(n) + s;
  const long double reciprocal = 1.0L / (top * std::pow(static_cast<long double>(B), shift));

  // The working remainder, with one zero group above the dividend.
  const TGroups w = work.first(m + 1);
  std::copy(u.begin(), u.end(), w.begin());
  w[m] = 0;

  WithBase(B, [&](auto base) {
    // A bound on the magnitude of every group the rows have changed.
    int64_t largest = base;
    for (size_t j = m - n + 1; j-- > 0;) {
      // The top of the remainder is group j + n; every group above it is 0.
      const size_t topGroup = j + n;
      // The window: groups topGroup down to topGroup - s, exactly (zeros below group 0).
      const ptrdiff_t low = static_cast<ptrdiff_t>(topGroup) - s;
      const ptrdiff_t lowestHeld = std::max<ptrdiff_t>(low, 0);
      TWide window = w[topGroup];
      for (auto k = static_cast<ptrdiff_t>(topGroup) - 1; k >= lowestHeld; --k) {
        window = window * base + w[static_cast<size_t>(k)];
      }
      for (ptrdiff_t k = low; k < 0; ++k) window *= base;
      const auto qj = static_cast<int64_t>(
          std::floor(static_cast<long double>(window) * reciprocal));
      const int64_t magnitude = qj < 0 ? -qj : qj;
      if (largest > bound - magnitude * (base - 1)) {
        CarryWithoutChain(w.subspan(j, n + 1), base);
        largest = base + bound / base + 2;
      }
      largest += magnitude * (base - 1);
      if (qj >= 0) {
        MultiplyRow<true>(w.data() + j, v, qj);
      } else {
        MultiplyRow<false>(w.data() + j, v, magnitude);
      }
      q[j] = qj;
      // Fold the top group into the one below: the remainder is now below about B^(j+n).
      w[topGroup - 1] += w[topGroup] * base;
      w[topGroup] = 0;
    }
  });

  // The remainder is w[0 .. n-1] plus carry times B^n, in -v/8 .. 9v/8: one correction.
  const TGroups rem = w.first(n);
  int64_t carry = DoCarry(rem, B);
  while (carry < 0) {
    carry += AddGroups(rem, rem, v, B);
    --q[0];
  }
  while (carry > 0 || CompareGroups(rem, v) >= 0) {
    carry -= SubtractGroups(rem, rem, v, B);
    ++q[0];
  }
  std::copy(rem.begin(), rem.end(), r.begin());
  DoCarry(q.first(m - n + 1), B);
}

}  // namespace bigint
