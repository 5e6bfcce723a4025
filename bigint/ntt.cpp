// Products of long magnitudes by number-theoretic transforms: the operands, regrouped into
// coefficients of nine decimal digits, are convolved modulo three primes below 2^30 and the
// exact coefficients come back by the Chinese remainder theorem. A coefficient of the
// convolution is at most min(|a|, |b|) (10^9 - 1)^2, below the product of the primes
// (about 7.8e25) for every length the transform takes, so the product is exact. The
// butterflies run four lanes at a time in SSE2 (the x86-64 baseline).

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "bigint/internal.h"

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int32_t kCoefficientDigits = 9;
constexpr uint64_t kCoefficientBase = 1000000000;

// Arithmetic modulo an odd prime p < 2^30 in Montgomery's form with R = 2^32.
class TModulus {
 public:
  constexpr TModulus(uint32_t p, uint32_t generator) : p_(p), g_(generator) {
    uint32_t inverse = p;  // Newton's iteration for p^-1 mod 2^32
    for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
    negInverse_ = 0u - inverse;
    r2_ = static_cast<uint32_t>((u128{1} << 64) % p);
  }
  uint32_t p() const { return p_; }
  uint32_t negInverse() const { return negInverse_; }
  // a b R^-1 mod p, for a b < p 2^32.
  uint32_t Mul(uint32_t a, uint32_t b) const {
    const uint64_t t = static_cast<uint64_t>(a) * b;
    const uint32_t m = static_cast<uint32_t>(t) * negInverse_;
    const auto u = static_cast<uint32_t>((t + static_cast<uint64_t>(m) * p_) >> 32);
    return u >= p_ ? u - p_ : u;
  }
  // x R mod p.
  uint32_t ToForm(uint32_t x) const { return Mul(x, r2_); }
  // x^e in Montgomery's form, for x in Montgomery's form.
  uint32_t Power(uint32_t x, uint64_t e) const {
    uint32_t r = ToForm(1);
    for (; e > 0; e >>= 1, x = Mul(x, x)) {
      if ((e & 1) != 0) r = Mul(r, x);
    }
    return r;
  }
  // A root of unity of order n (a power of two dividing p - 1), in Montgomery's form.
  uint32_t Root(uint64_t n) const { return Power(ToForm(g_), (p_ - 1) / n); }
  // The largest power of two that divides p - 1.
  uint64_t MaxLength() const { return uint64_t{1} << std::countr_zero(p_ - 1); }

 private:
  uint32_t p_;
  uint32_t g_;
  uint32_t negInverse_ = 0;
  uint32_t r2_ = 0;
};

constexpr std::array<TModulus, 3> kModuli = {TModulus(998244353, 3), TModulus(167772161, 3),
                                             TModulus(469762049, 3)};

// The roots of the transforms modulo mod up to length n: entry len + j holds w_(2 len)^j
// for every level len = 1, 2, 4, ... n/2 (w_k a root of order k, of its inverse when asked,
// in Montgomery's form). The entries do not depend on n, so one table per modulus and
// direction grows to the longest length asked and serves every shorter one.
const std::vector<uint32_t>& RootTable(size_t modulus, size_t n, bool inverse) {
  static std::array<std::array<std::vector<uint32_t>, 2>, 3> tables;
  std::vector<uint32_t>& table = tables[modulus][inverse ? 1 : 0];
  if (table.size() >= n) return table;
  const TModulus& mod = kModuli[modulus];
  // The table's length is 0 or a power of two, and its levels below that length are set.
  size_t len = std::max<size_t>(table.size(), 1);
  table.resize(n);
  for (; len < n; len *= 2) {
    uint32_t w = mod.Root(2 * len);
    if (inverse) w = mod.Power(w, 2 * len - 1);
    uint32_t x = mod.ToForm(1);
    for (size_t j = 0; j < len; ++j, x = mod.Mul(x, w)) table[len + j] = x;
  }
  return table;
}

// Four lanes of TModulus::Mul and of the additions modulo p, in SSE2. Every value stays below
// 2p < 2^31, so the signed comparisons of SSE2 serve.
class TLanes {
 public:
  explicit TLanes(const TModulus& mod)
      : p_(_mm_set1_epi32(static_cast<int32_t>(mod.p()))),
        negInverse_(_mm_set1_epi32(static_cast<int32_t>(mod.negInverse()))) {}
  // u mod p for u < 2p.
  __m128i Reduce(__m128i u) const {
    return _mm_sub_epi32(u, _mm_andnot_si128(_mm_cmplt_epi32(u, p_), p_));
  }
  __m128i Add(__m128i a, __m128i b) const { return Reduce(_mm_add_epi32(a, b)); }
  __m128i Subtract(__m128i a, __m128i b) const {
    return _mm_add_epi32(_mm_sub_epi32(a, b), _mm_and_si128(_mm_cmpgt_epi32(b, a), p_));
  }
  // a - b + p, in 0 .. 2p - 1.
  __m128i Difference(__m128i a, __m128i b) const { return _mm_add_epi32(_mm_sub_epi32(a, b), p_); }
  // a b R^-1 mod p lane by lane, for a < 2p and b < p: the products of the even and of the odd
  // lanes, each reduced in its 64-bit half.
  __m128i Mul(__m128i a, __m128i b) const {
    const __m128i t02 = _mm_mul_epu32(a, b);
    const __m128i t13 = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    const __m128i m02 = _mm_mul_epu32(t02, negInverse_);
    const __m128i m13 = _mm_mul_epu32(t13, negInverse_);
    const __m128i u02 = _mm_srli_epi64(_mm_add_epi64(t02, _mm_mul_epu32(m02, p_)), 32);
    const __m128i u13 = _mm_srli_epi64(_mm_add_epi64(t13, _mm_mul_epu32(m13, p_)), 32);
    return Reduce(_mm_or_si128(u02, _mm_slli_epi64(u13, 32)));
  }

 private:
  __m128i p_;
  __m128i negInverse_;
};

inline __m128i Load(const uint32_t* x) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
}
inline void Store(uint32_t* x, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(x), v); }

// The forward transform (decimation in frequency: natural order in, bit-reversed order out),
// or the inverse one without the factor 1/n (decimation in time: bit-reversed order in,
// natural order out). Levels of four butterflies and more run four lanes at a time.
template <bool kInverse>
void Transform(std::span<uint32_t> a, const TModulus& mod, const std::vector<uint32_t>& roots) {
  const uint32_t p = mod.p();
  const TLanes lanes(mod);
  for (size_t len = kInverse ? 1 : a.size() / 2; len >= 1 && len < a.size();
       len = kInverse ? 2 * len : len / 2) {
    const uint32_t* w = roots.data() + len;
    for (size_t i = 0; i < a.size(); i += 2 * len) {
      uint32_t* x = a.data() + i;
      uint32_t* y = x + len;
      size_t j = 0;
      for (; j + 4 <= len; j += 4) {
        const __m128i u = Load(x + j);
        if constexpr (kInverse) {
          const __m128i v = lanes.Mul(Load(y + j), Load(w + j));
          Store(x + j, lanes.Add(u, v));
          Store(y + j, lanes.Subtract(u, v));
        } else {
          const __m128i v = Load(y + j);
          Store(x + j, lanes.Add(u, v));
          Store(y + j, lanes.Mul(lanes.Difference(u, v), Load(w + j)));
        }
      }
      for (; j < len; ++j) {
        const uint32_t u = x[j];
        const uint32_t v = kInverse ? mod.Mul(y[j], w[j]) : y[j];
        const uint32_t sum = u + v;
        x[j] = sum >= p ? sum - p : sum;
        if constexpr (kInverse) {
          y[j] = u >= v ? u - v : u + p - v;
        } else {
          y[j] = mod.Mul(u + p - v, w[j]);
        }
      }
    }
  }
}

// r[i] := Mul(a[i], b[i]) for every i (r may be a or b).
void MulEach(std::span<uint32_t> r, std::span<const uint32_t> a, std::span<const uint32_t> b,
             const TModulus& mod) {
  const TLanes lanes(mod);
  size_t i = 0;
  for (; i + 4 <= r.size(); i += 4) {
    Store(r.data() + i, lanes.Mul(Load(a.data() + i), Load(b.data() + i)));
  }
  for (; i < r.size(); ++i) r[i] = mod.Mul(a[i], b[i]);
}

// The cyclic convolution of a and b (b empty: of a with itself) modulo kModuli[modulus], of
// length n.
// The coefficients hold values below 10^9; the result is in plain (not Montgomery) form.
std::vector<uint32_t> Convolve(std::span<const uint32_t> a, std::span<const uint32_t> b,
                               size_t n, size_t modulus) {
  const TModulus& mod = kModuli[modulus];
  const uint32_t p = mod.p();
  const std::vector<uint32_t>& forward = RootTable(modulus, n, false);
  std::vector<uint32_t> fa(n, 0);
  for (size_t i = 0; i < a.size(); ++i) fa[i] = a[i] % p;
  Transform<false>(fa, mod, forward);
  if (b.empty()) {
    MulEach(fa, fa, fa, mod);
  } else {
    std::vector<uint32_t> fb(n, 0);
    for (size_t i = 0; i < b.size(); ++i) fb[i] = b[i] % p;
    Transform<false>(fb, mod, forward);
    MulEach(fa, fa, fb, mod);
  }
  Transform<true>(fa, mod, RootTable(modulus, n, true));
  // The pointwise products carry a factor R^-1; the scale n^-1 R removes it with the 1/n.
  const std::vector<uint32_t> scale(
      n, mod.ToForm(mod.Power(mod.ToForm(static_cast<uint32_t>(n % p)), p - 2)));
  MulEach(fa, fa, scale, mod);
  return fa;
}

// x div 10^9, with x mod 10^9 into rest, for x below 2^90, in two steps of 64-bit divisions
// by the constant.
inline uint64_t DivideCoefficient(u128 x, uint64_t& rest) {
  const auto high = static_cast<uint64_t>(x >> 32);  // below 2^58
  const uint64_t low = static_cast<uint64_t>(x) & 0xFFFFFFFFu;
  const uint64_t rem = (high % kCoefficientBase) << 32 | low;  // below 10^9 2^32
  rest = rem % kCoefficientBase;
  return (high / kCoefficientBase) << 32 | rem / kCoefficientBase;
}

// x^-1 mod m for x coprime to m, by the extended Euclidean algorithm.
uint64_t InverseMod(uint64_t x, uint64_t m) {
  int64_t r0 = static_cast<int64_t>(m), r1 = static_cast<int64_t>(x % m), t0 = 0, t1 = 1;
  while (r1 != 0) {
    const int64_t q = r0 / r1;
    r0 = std::exchange(r1, r0 - q * r1);
    t0 = std::exchange(t1, t0 - q * t1);
  }
  return static_cast<uint64_t>(t0 < 0 ? t0 + static_cast<int64_t>(m) : t0);
}

// The magnitude of groups (of `digits` decimal digits) as coefficients of nine digits.
std::vector<uint32_t> Coefficients(bigint::TConstGroups groups, int32_t digits) {
  return bigint::RegroupDecimal<uint32_t>(groups, digits, kCoefficientDigits);
}

// The product of two coefficient sequences (cb empty: the square of ca), in groups of
// `digits` decimal digits, normalised, without zero groups at the top.
std::vector<int64_t> Product(const std::vector<uint32_t>& ca, const std::vector<uint32_t>& cb,
                             int32_t digits) {
  const bool squaring = cb.empty();
  const size_t length = ca.size() + (squaring ? ca.size() : cb.size()) - 1;
  const size_t n = std::bit_ceil(length);
  std::array<std::vector<uint32_t>, 3> r;
  for (size_t k = 0; k < 3; ++k) r[k] = Convolve(ca, cb, n, k);

  // Garner's form x = a0 + p0 (a1 + p1 a2), then the carries in base 10^9.
  const uint64_t p0 = kModuli[0].p(), p1 = kModuli[1].p(), p2 = kModuli[2].p();
  const uint64_t inv01 = InverseMod(p0, p1);
  const uint64_t inv012 = InverseMod(p0 * p1 % p2, p2);
  std::vector<uint64_t> out(length + 3, 0);
  uint64_t carry = 0;  // below 2^61: the coefficients are below 2^87
  size_t i = 0;
  for (; i < length; ++i) {
    const uint64_t a0 = r[0][i];
    const uint64_t a1 = (r[1][i] + p1 - a0 % p1) % p1 * inv01 % p1;
    const uint64_t low = (a0 + p0 * a1) % p2;
    const uint64_t a2 = (r[2][i] + p2 - low) % p2 * inv012 % p2;
    carry = DivideCoefficient(a0 + static_cast<u128>(p0) * (a1 + p1 * a2) + carry, out[i]);
  }
  for (; carry != 0; ++i) carry = DivideCoefficient(carry, out[i]);
  return bigint::RegroupDecimal<int64_t>(std::span<const uint64_t>(out), kCoefficientDigits,
                                         digits);
}

}  // namespace

namespace bigint {

bool NttApplies(size_t la, size_t lb, int64_t B) {
  const size_t digits = static_cast<size_t>(BaseDigits(B));
  const size_t coefficients = (la + lb) * digits / kCoefficientDigits + 2;
  return std::bit_ceil(coefficients) <= kModuli[0].MaxLength();
}

std::vector<int64_t> NttMultiply(TConstGroups a, TConstGroups b, int64_t B) {
  const int32_t digits = BaseDigits(B);
  const std::vector<uint32_t> ca = Coefficients(a, digits);
  const std::vector<uint32_t> cb = Coefficients(b, digits);
  if (ca.empty() || cb.empty()) return {};
  return Product(ca, cb, digits);
}

std::vector<int64_t> NttSquare(TConstGroups a, int64_t B) {
  const int32_t digits = BaseDigits(B);
  const std::vector<uint32_t> ca = Coefficients(a, digits);
  if (ca.empty()) return {};
  return Product(ca, {}, digits);
}

}  // namespace bigint
