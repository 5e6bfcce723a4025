// The magnitude kernels of the division: short multiplication and division by one group, and
// the three steps of a long-division quotient group (estimate, check, subtract).

#include <algorithm>

#include "bigint/internal.h"

namespace bigint {

void MultByGroup(TGroups t, TConstGroups s, int64_t f, int64_t B) {
  // Each product splits into its two groups independently; only a carry of 0 or 1 runs from
  // group to group (lo + previous hi + carry <= 2B - 2), so the divisions do not chain.
  WithBase(B, [&](auto base) {
    int64_t hiBefore = 0;
    int64_t carry = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const int64_t p = s[i] * f;
      const int64_t hi = p / base;
      const int64_t x = p - hi * base + hiBefore + carry;
      carry = x >= base ? 1 : 0;
      t[i] = x - carry * base;
      hiBefore = hi;
    }
    t[s.size()] = hiBefore + carry;
  });
}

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

int64_t EstimateQuotientGroup(TConstGroups u, TConstGroups v, size_t j, int64_t B) {
  const size_t n = v.size();
  const size_t k = j + n;
  // Below B^3 <= 10^18: inside the 64-bit range for every base up to 10^6.
  const int64_t numerator = (u[k] * B + u[k - 1]) * B + u[k - 2];
  const int64_t denominator = v[n - 1] * B + v[n - 2];
  return std::min(numerator / denominator, B - 1);
}

bool ProductExceedsWindow(TConstGroups u, TConstGroups t, size_t j) {
  size_t i = t.size() - 1;
  while (i > 0 && u[j + i] == t[i]) --i;
  return u[j + i] < t[i];
}

int64_t SubtractShifted(TGroups u, TConstGroups t, size_t j, int64_t B) {
  int64_t borrow = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    int64_t x = u[j + i] - t[i] - borrow;
    borrow = x < 0 ? 1 : 0;
    u[j + i] = x + borrow * B;
  }
  return borrow;
}

}  // namespace bigint
