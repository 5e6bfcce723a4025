// Montgomery's modular multiplication in a power-of-ten working base, and the sliding-window
// power on top of it.
//
// A product of two residues is formed unreduced in 2n groups, then n rows q_i times m, with
// q_i chosen so that group i becomes a multiple of W, clear the low half; the high half is
// the product times R^-1, below 2m, and one subtraction brings it below m. Every group of the
// double-length product stays below 2n W^2 + 2n W, which the choice of W keeps inside 63
// bits, so no carry is needed until the end; factors below W <= 10^8 fit the 32-bit SIMD
// multiply-adds of the schoolbook kernel.

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <utility>

#include "bigint/internal.h"

namespace bigint {

namespace {

constexpr int32_t kMaxWorkingDigits = 8;

// f(W) with W as a compile-time constant for the working bases 10^6 ... 10^8 (and, through
// WithBase, the smaller digit bases), so that the divisions by W become multiplications.
template <typename F>
decltype(auto) WithWorkingBase(int64_t W, F&& f) {
  switch (W) {
    case 10000000: return f(std::integral_constant<int64_t, 10000000>{});
    case 100000000: return f(std::integral_constant<int64_t, 100000000>{});
    default: return WithBase(W, f);
  }
}

int64_t PowerOfTen(int32_t k) {
  int64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

// The widest working group (up to 8 digits) for a modulus of `digits` decimal digits.
int32_t WorkingDigits(int64_t digits) {
  for (int32_t w = kMaxWorkingDigits; w > 1; --w) {
    const auto W = static_cast<long double>(PowerOfTen(w));
    const auto n = static_cast<long double>((digits + w - 1) / w);
    if (2 * n * W * W + 2 * n * W < 0x1p63L) return w;
  }
  return 1;
}

// -1/m0 mod W, for m0 coprime to W (extended Euclid on single values).
int64_t NegativeInverse(int64_t m0, int64_t W) {
  int64_t r0 = W, r1 = m0 % W, s0 = 0, s1 = 1;
  while (r1 != 0) {
    const int64_t q = r0 / r1;
    r0 = std::exchange(r1, r0 - q * r1);
    s0 = std::exchange(s1, s0 - q * s1);
  }
  const int64_t inverse = ((s0 % W) + W) % W;
  return (W - inverse) % W;
}

// The window width k (1 .. 8) that minimises the products of a power with an exponent of
// `bits` bits: 2^(k-1) for the table of odd powers, about bits/(k+1) for the windows.
int32_t WindowWidth(int64_t bits) {
  int32_t best = 1;
  double bestCost = static_cast<double>(bits);
  for (int32_t k = 2; k <= 8; ++k) {
    const double cost = std::ldexp(1.0, k - 1) + static_cast<double>(bits) / (k + 1);
    if (cost < bestCost) {
      best = k;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace

bool TMontgomery::Applies(const TInteger& m) {
  if (m.Sign == 0 || m.fDigits.empty()) return false;
  const int64_t last = m.fDigits[0] % 10;
  return last == 1 || last == 3 || last == 7 || last == 9;
}

TMontgomery::TMontgomery(const TInteger& m) {
  const std::vector<int64_t> decimal =
      RegroupDecimal<int64_t>(TConstGroups(m.fDigits), GetGroupDigits(m), 1);
  w_ = WorkingDigits(static_cast<int64_t>(decimal.size()));
  W_ = PowerOfTen(w_);
  m_ = RegroupDecimal<int64_t>(TConstGroups(m.fDigits), GetGroupDigits(m), w_);
  n_ = m_.size();
  mInverse_ = NegativeInverse(m_[0], W_);
  t_.assign(2 * n_ + 1, 0);
  modulus_.Assign(m);
  modulus_.AbsoluteValue();
  TScratch one(1);
  one_ = ToResidue(*one);
}

TMontgomery::TResidue TMontgomery::ToResidue(const TInteger& x) const {
  TResidue r(n_, 0);
  if (x.Sign == 0) return r;
  // x R mod m: the groups of x shifted up by n working groups, reduced by one division.
  TScratch shifted;
  shifted->fDigits = RegroupDecimal<int64_t>(TConstGroups(x.fDigits), GetGroupDigits(x),
                                             GetGroupDigits(*shifted), w_ * static_cast<int32_t>(n_));
  shifted->Sign = 1;
  Trim(*shifted);
  shifted->Modulo(modulus_);
  const TResidue groups =
      RegroupDecimal<int64_t>(TConstGroups(shifted->fDigits), GetGroupDigits(*shifted), w_);
  std::copy(groups.begin(), groups.end(), r.begin());
  return r;
}

void TMontgomery::FromResidue(const TResidue& r, TInteger& x) {
  // r R^-1 mod m: the reduction of r alone.
  std::fill(t_.begin(), t_.end(), 0);
  std::copy(r.begin(), r.end(), t_.begin());
  TResidue value;
  Reduce(value);
  x.fDigits = RegroupDecimal<int64_t>(TConstGroups(value), w_, GetGroupDigits(x));
  if (x.fDigits.empty()) {
    x.AssignZero();
  } else {
    x.Sign = 1;
  }
}

void TMontgomery::Multiply(TResidue& r, const TResidue& a, const TResidue& b) {
  std::fill(t_.begin(), t_.end(), 0);
  for (size_t i = 0; i < n_; ++i) {
    if (a[i] != 0) MultiplyAdd(t_.data() + i, b, a[i]);
  }
  Reduce(r);
}

void TMontgomery::Square(TResidue& r, const TResidue& a) {
  std::fill(t_.begin(), t_.end(), 0);
  for (size_t i = 0; i < n_; ++i) t_[2 * i] = a[i] * a[i];
  for (size_t i = 0; i + 1 < n_; ++i) {
    if (a[i] != 0) MultiplyAdd(t_.data() + 2 * i + 1, TConstGroups(a).subspan(i + 1), 2 * a[i]);
  }
  Reduce(r);
}

void TMontgomery::Reduce(TResidue& r) {
  const size_t n = n_;
  int64_t* t = t_.data();
  WithWorkingBase(W_, [&](auto W) {
    for (size_t i = 0; i < n; ++i) {
      const int64_t q = (t[i] % W) * mInverse_ % W;
      MultiplyAdd(t + i, m_, q);
      t[i + 1] += t[i] / W;  // group i is now a multiple of W
    }
    int64_t carry = 0;
    for (size_t k = n; k <= 2 * n; ++k) {
      const int64_t x = t[k] + carry;
      carry = x / W;
      t[k] = x - carry * W;
    }
  });
  // t[n .. 2n] < 2m; subtract m once when it is not below.
  bool atLeastM = t[2 * n] != 0;
  for (size_t k = n; !atLeastM && k-- > 0;) {
    if (t[n + k] != m_[k]) {
      atLeastM = t[n + k] > m_[k];
      break;
    }
    atLeastM = k == 0;  // equal to m
  }
  if (atLeastM) {
    int64_t borrow = 0;
    for (size_t k = 0; k < n; ++k) {
      int64_t x = t[n + k] - m_[k] - borrow;
      borrow = x < 0 ? 1 : 0;
      t[n + k] = x + borrow * W_;
    }
  }
  r.assign(t + n, t + 2 * n);
}

TMontgomery::TResidue TMontgomery::Power(const TResidue& a, std::span<const uint64_t> e) {
  const int64_t bits = 64 * static_cast<int64_t>(e.size() - 1) + std::bit_width(e.back());
  const auto bit = [e](int64_t i) { return (e[i / 64] >> (i % 64)) & 1; };
  const int32_t k = WindowWidth(bits);
  // The odd powers a, a^3, ..., a^(2^k - 1).
  std::vector<TResidue> odd(size_t{1} << (k - 1));
  odd[0] = a;
  if (odd.size() > 1) {
    TResidue a2;
    Square(a2, a);
    for (size_t j = 1; j < odd.size(); ++j) Multiply(odd[j], odd[j - 1], a2);
  }
  TResidue r;
  bool started = false;
  for (int64_t i = bits - 1; i >= 0;) {
    if (bit(i) == 0) {
      Square(r, r);
      --i;
      continue;
    }
    // The longest window of at most k bits from bit i down that ends in a one.
    int64_t j = std::max<int64_t>(i - k + 1, 0);
    while (bit(j) == 0) ++j;
    uint64_t value = 0;
    for (int64_t b = i; b >= j; --b) value = 2 * value + bit(b);
    if (started) {
      for (int64_t s = j; s <= i; ++s) Square(r, r);
      Multiply(r, r, odd[value / 2]);
    } else {
      r = odd[value / 2];
      started = true;
    }
    i = j - 1;
  }
  return r;
}

}  // namespace bigint
