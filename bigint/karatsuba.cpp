// Karatsuba multiplication and squaring for long operands, padded to a power of two n: three
// half-size products in place of four, down to blocks of at most 100 groups.
//
// The plain recursion keeps every group unnormalised until one carry pass at the end. Its
// operand sums double at every level and its result groups grow up to fourfold per level,
// so from some depth on the 64-bit intermediates could overflow. KaratsubaExactDepth finds
// that depth from worst-case bounds; blocks deeper than it are split by levels that add and
// subtract normalised halves (every group in 0 .. B-1), so the product is exact at every
// length.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "bigint/internal.h"
#include "platform/messages.h"

namespace {

using bigint::TConstGroups;
using bigint::TGroups;

// The levels of halving from n down to the base case.
int32_t Levels(size_t n) {
  int32_t levels = 0;
  for (; n > static_cast<size_t>(bigint::kKaratsubaBaseCase); n /= 2) ++levels;
  return levels;
}

// The groups of a without its zero groups at the top.
TConstGroups WithoutTopZeros(TConstGroups a) {
  size_t n = a.size();
  while (n > 0 && a[n - 1] == 0) --n;
  return a.first(n);
}

// Worst-case magnitudes of a block's result groups and of every intermediate inside it.
struct TBound {
  long double group;
  long double peak;
};

// The bounds of the schoolbook base case for operand groups up to m. Mirrors the lazy rule:
// a stored partial sum is below 2^48 or below B, a carry is at most (sum)/B, and the group
// after a row's last product receives a carry (on top of a diagonal term when squaring).
TBound BasecaseBound(long double m, long double B, bool squaring) {
  const long double lazy = static_cast<long double>(bigint::kLazyBound);
  const long double product = squaring ? 2 * m * m : m * m;
  const long double diagonal = squaring ? std::max(lazy, m * m / B) : 0;
  long double stored = std::max(lazy, diagonal);
  long double carry = 0;
  for (int k = 0; k < 64; ++k) {  // a fixed point, reached geometrically (factor 1/(B-1))
    carry = (product + stored) / (B - 1);
    stored = std::max(lazy, diagonal + carry);
  }
  return {stored, std::max(product + stored + carry, m * m)};
}

// The exact depth of KaratsubaExactDepth, from the bounds.
int32_t ComputeExactDepth(int64_t B, bool squaring);

// R0 := low product, R2 := high product, R1 := product of the sums, then the middle term
// R1 - R0 - R2 added into the result at h, all unnormalised.
void CombineUnnormalised(TGroups w, size_t n) {
  const size_t h = n / 2;
  int64_t* r1 = w.data() + 2 * n;
  for (size_t i = 0; i < n; ++i) r1[i] -= w[i] + w[n + i];
  for (size_t i = 0; i < n; ++i) w[h + i] += r1[i];
}

// Adds the normalised middle term r1 (n groups plus `top` times B^n) into w at h and carries
// through to the top of the 2n groups; returns the carry left above them.
int64_t CombineNormalised(TGroups w, size_t n, int64_t top, int64_t B) {
  const size_t h = n / 2;
  const TGroups r1 = w.subspan(2 * n, n);
  top -= bigint::SubtractGroups(r1, r1, w.first(n), B);
  top -= bigint::SubtractGroups(r1, r1, w.subspan(n, n), B);
  const TGroups middle = w.subspan(h, n);
  const int64_t carry = bigint::AddGroups(middle, middle, r1, B) + top;
  return bigint::AddCarry(w.subspan(h + n, n - h), carry, B);
}

}  // namespace

void bigint::KaratsubaMult(TInteger& x, const TInteger& y) {
  const size_t n = std::bit_ceil(std::max(x.fDigits.size(), y.fDigits.size()));
  // Work area of 6n groups, then both operands padded with zero groups to n.
  std::vector<int64_t> area(8 * n, 0);
  const TGroups w(area.data(), 6 * n);
  const TGroups a(area.data() + 6 * n, n);
  const TGroups b(area.data() + 7 * n, n);
  std::copy(x.fDigits.begin(), x.fDigits.end(), a.begin());
  std::copy(y.fDigits.begin(), y.fDigits.end(), b.begin());
  const int64_t carry = KaratsubaMulExact(a, b, w, x.Base, KaratsubaExactDepth(x.Base, false));
  if (carry != 0) {
    w[2 * n - 1] += carry * x.Base;
    ShowMessage("Error in FastMath DoCarry");
  }
  size_t length = 2 * n;
  while (length > 0 && w[length - 1] == 0) --length;
  const int32_t sign = x.Sign * y.Sign;
  x.fDigits.assign(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(length));
  x.Sign = sign;
  Trim(x);
}

void bigint::KaratsubaSquare(TInteger& x) {
  const size_t n = std::bit_ceil(std::max<size_t>(x.fDigits.size(), 1));
  std::vector<int64_t> area(std::max(11 * (n / 2), 2 * n) + n, 0);
  const TGroups w(area.data(), area.size() - n);
  const TGroups a(area.data() + w.size(), n);
  std::copy(x.fDigits.begin(), x.fDigits.end(), a.begin());
  const int64_t carry = KaratsubaSqrExact(a, w, x.Base, KaratsubaExactDepth(x.Base, true));
  if (carry != 0) {
    w[2 * n - 1] += carry * x.Base;
    ShowMessage("Error in FastSquare DoCarry");
  }
  size_t length = 2 * n;
  while (length > 0 && w[length - 1] == 0) --length;
  x.fDigits.assign(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(length));
  x.Sign = x.Sign * x.Sign;
  Trim(x);
}

namespace bigint {

void KaratsubaMul(TConstGroups a, TConstGroups b, TGroups w, int64_t B) {
  const size_t n = a.size();
  if (n <= static_cast<size_t>(kKaratsubaBaseCase)) {
    const TConstGroups ta = WithoutTopZeros(a);
    const TConstGroups tb = WithoutTopZeros(b);
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(ta.size() + tb.size()),
              w.begin() + static_cast<std::ptrdiff_t>(2 * n), 0);
    MulBasecase(ta, tb, w, B);
    return;
  }
  const size_t h = n / 2;
  const TGroups sa = w.subspan(5 * n, h);
  const TGroups sb = w.subspan(5 * n + h, h);
  for (size_t i = 0; i < h; ++i) {
    sa[i] = a[i] + a[h + i];
    sb[i] = b[i] + b[h + i];
  }
  KaratsubaMul(a.first(h), b.first(h), w.subspan(0, 3 * n), B);
  KaratsubaMul(a.subspan(h), b.subspan(h), w.subspan(n, 3 * n), B);
  KaratsubaMul(sa, sb, w.subspan(2 * n, 3 * n), B);
  CombineUnnormalised(w, n);
}

void KaratsubaSqr(TConstGroups a, TGroups w, int64_t B) {
  const size_t n = a.size();
  if (n <= static_cast<size_t>(kKaratsubaBaseCase)) {
    const TConstGroups ta = WithoutTopZeros(a);
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(2 * ta.size()),
              w.begin() + static_cast<std::ptrdiff_t>(2 * n), 0);
    SqrBasecase(ta, w, B);
    return;
  }
  const size_t h = n / 2;
  const size_t child = 11 * n / 4;  // a half's work area: 5.5 times the half's size
  const TGroups sa = w.subspan(5 * n, h);
  for (size_t i = 0; i < h; ++i) sa[i] = a[h + i] + a[i];
  KaratsubaSqr(a.first(h), w.subspan(0, child), B);
  KaratsubaSqr(a.subspan(h), w.subspan(n, child), B);
  KaratsubaSqr(sa, w.subspan(2 * n, child), B);
  CombineUnnormalised(w, n);
}

int32_t KaratsubaExactDepth(int64_t B, bool squaring) {
  // The digit bases 10 ... 1000000, computed once; other values of B are computed each time.
  static const auto table = [] {
    std::array<std::array<int32_t, 2>, 7> depths{};
    int64_t base = 1;
    for (size_t k = 1; k < depths.size(); ++k) {
      base *= 10;
      depths[k] = {ComputeExactDepth(base, false), ComputeExactDepth(base, true)};
    }
    return depths;
  }();
  int64_t base = 1;
  for (size_t k = 1; k < table.size(); ++k) {
    base *= 10;
    if (base == B) return table[k][squaring ? 1 : 0];
  }
  return ComputeExactDepth(B, squaring);
}

}  // namespace bigint

namespace {

int32_t ComputeExactDepth(int64_t B, bool squaring) {
  // 2^62 leaves a factor two of margin below the signed 64-bit limit for the rounding of
  // the long double bounds.
  const long double limit = 0x1p62L;
  const auto base = static_cast<long double>(B);
  int32_t depth = 0;
  for (int32_t d = 0; d < 64; ++d) {
    // The sums of halves reach the base case with groups up to 2^d (B-1); every level above
    // it adds at most three further result bounds to that of the sums' product.
    const long double m = (base - 1) * std::ldexp(1.0L, d);
    TBound bound = BasecaseBound(m, base, squaring);
    for (int32_t level = 0; level < d; ++level) {
      bound.group *= 4;
      bound.peak = std::max(bound.peak, bound.group);
    }
    const long double carryPass = bound.group + bound.group / (base - 1) + base;
    if (std::max(bound.peak, carryPass) > limit) break;
    depth = d;
  }
  return depth;
}

}  // namespace

namespace bigint {

int64_t KaratsubaMulExact(TConstGroups a, TConstGroups b, TGroups w, int64_t B,
                          int32_t exactDepth) {
  const size_t n = a.size();
  if (Levels(n) <= exactDepth) {
    KaratsubaMul(a, b, w, B);
    return DoCarry(w.first(2 * n), B);
  }
  const size_t h = n / 2;
  const TGroups sa = w.subspan(5 * n, h);
  const TGroups sb = w.subspan(5 * n + h, h);
  const int64_t ca = AddGroups(sa, a.first(h), a.subspan(h), B);
  const int64_t cb = AddGroups(sb, b.first(h), b.subspan(h), B);
  int64_t left = KaratsubaMulExact(a.first(h), b.first(h), w.subspan(0, 3 * n), B, exactDepth);
  left += KaratsubaMulExact(a.subspan(h), b.subspan(h), w.subspan(n, 3 * n), B, exactDepth);
  left += KaratsubaMulExact(sa, sb, w.subspan(2 * n, 3 * n), B, exactDepth);
  // (sa + ca B^h)(sb + cb B^h) = sa sb + (ca sb + cb sa) B^h + ca cb B^n
  const TGroups upper = w.subspan(2 * n + h, h);
  int64_t top = ca * cb;
  if (ca != 0) top += AddGroups(upper, upper, sb, B);
  if (cb != 0) top += AddGroups(upper, upper, sa, B);
  return left + CombineNormalised(w, n, top, B);
}

int64_t KaratsubaSqrExact(TConstGroups a, TGroups w, int64_t B, int32_t exactDepth) {
  const size_t n = a.size();
  if (Levels(n) <= exactDepth) {
    KaratsubaSqr(a, w, B);
    return DoCarry(w.first(2 * n), B);
  }
  const size_t h = n / 2;
  const size_t child = 11 * n / 4;
  const TGroups sa = w.subspan(5 * n, h);
  const int64_t ca = AddGroups(sa, a.first(h), a.subspan(h), B);
  int64_t left = KaratsubaSqrExact(a.first(h), w.subspan(0, child), B, exactDepth);
  left += KaratsubaSqrExact(a.subspan(h), w.subspan(n, child), B, exactDepth);
  left += KaratsubaSqrExact(sa, w.subspan(2 * n, child), B, exactDepth);
  // (sa + ca B^h)^2 = sa^2 + 2 ca sa B^h + ca B^n
  const TGroups upper = w.subspan(2 * n + h, h);
  int64_t top = ca;
  if (ca != 0) {
    top += AddGroups(upper, upper, sa, B);
    top += AddGroups(upper, upper, sa, B);
  }
  return left + CombineNormalised(w, n, top, B);
}

}  // namespace bigint
