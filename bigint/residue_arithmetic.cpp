// Residue arithmetic in a power-of-ten working base: the products, the sliding-window power
// and the conversions shared by both reductions, then Montgomery's and Barrett's reductions.
// Every product is formed unreduced (see TResidueArithmetic) and carried only once reduced.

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

// Brings the groups of g into 0 .. W-1 from the bottom up; returns the carry out.
template <typename TBase>
int64_t CarryGroups(std::span<int64_t> g, TBase W) {
  int64_t carry = 0;
  for (auto& x : g) {
    const int64_t v = x + carry;
    carry = v / W;
    x = v - carry * W;
  }
  return carry;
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

TResidueArithmetic::TResidueArithmetic(const TInteger& m) {
  w_ = WorkingDigits(m.DigitCount());
  W_ = PowerOfTen(w_);
  m_ = RegroupDecimal<int64_t>(TConstGroups(m.fDigits), GetGroupDigits(m), w_);
  n_ = m_.size();
  t_.assign(2 * n_ + 1, 0);
  modulus_.Assign(m);
  modulus_.AbsoluteValue();
}

void TResidueArithmetic::SetOne() {
  TScratch one(1);
  one_ = ToResidue(*one);
}

bool TMontgomery::Applies(const TInteger& m) {
  if (m.Sign == 0 || m.fDigits.empty()) return false;
  const int64_t last = m.fDigits[0] % 10;
  return last == 1 || last == 3 || last == 7 || last == 9;
}

TMontgomery::TMontgomery(const TInteger& m) : TResidueArithmetic(m) {
  mInverse_ = NegativeInverse(m_[0], W_);
  shift_ = w_ * static_cast<int32_t>(n_);  // R = W^n
  SetOne();
}

TResidueArithmetic::TResidue TResidueArithmetic::ToResidue(const TInteger& x) const {
  TResidue r(n_, 0);
  if (x.Sign == 0) return r;
  // x 10^shift mod m: the digits of x shifted up, reduced by one division.
  TScratch shifted;
  shifted->fDigits = RegroupDecimal<int64_t>(TConstGroups(x.fDigits), GetGroupDigits(x),
                                             GetGroupDigits(*shifted), shift_);
  shifted->Sign = 1;
  Trim(*shifted);
  shifted->Modulo(modulus_);
  const TResidue groups =
      RegroupDecimal<int64_t>(TConstGroups(shifted->fDigits), GetGroupDigits(*shifted), w_);
  std::copy(groups.begin(), groups.end(), r.begin());
  return r;
}

void TResidueArithmetic::FromResidue(const TResidue& r, TInteger& x) {
  // The reduction of r alone: r R^-1 mod m in Montgomery's form, r itself in Barrett's.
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

void TResidueArithmetic::Multiply(TResidue& r, const TResidue& a, const TResidue& b) {
  std::fill(t_.begin(), t_.end(), 0);
  for (size_t i = 0; i < n_; ++i) {
    if (a[i] != 0) MultiplyRow<false>(t_.data() + i, b, a[i]);
  }
  Reduce(r);
}

void TResidueArithmetic::Square(TResidue& r, const TResidue& a) {
  std::fill(t_.begin(), t_.end(), 0);
  for (size_t i = 0; i < n_; ++i) t_[2 * i] = a[i] * a[i];
  for (size_t i = 0; i + 1 < n_; ++i) {
    if (a[i] != 0) MultiplyRow<false>(t_.data() + 2 * i + 1, TConstGroups(a).subspan(i + 1), 2 * a[i]);
  }
  Reduce(r);
}

void TMontgomery::Reduce(TResidue& r) {
  const size_t n = n_;
  int64_t* t = t_.data();
  WithWorkingBase(W_, [&](auto W) {
    for (size_t i = 0; i < n; ++i) {
      const int64_t q = (t[i] % W) * mInverse_ % W;
      MultiplyRow<false>(t + i, m_, q);
      t[i + 1] += t[i] / W;  // group i is now a multiple of W
    }
    CarryGroups(std::span<int64_t>(t + n, n + 1), W);
  });
  // t[n .. 2n] < 2m.
  SubtractModulus(std::span<int64_t>(t + n, n + 1));
  r.assign(t + n, t + 2 * n);
}

TBarrett::TBarrett(const TInteger& m) : TResidueArithmetic(m) {
  // mu = floor(W^(2n) / m), by one division at the digit base.
  TScratch mu;
  const int64_t one = 1;
  mu->fDigits = RegroupDecimal<int64_t>(TConstGroups(&one, 1), 1, GetGroupDigits(*mu),
                                        2 * w_ * static_cast<int32_t>(n_));
  mu->Sign = 1;
  mu->Divide(modulus_);
  mu_ = RegroupDecimal<int64_t>(TConstGroups(mu->fDigits), GetGroupDigits(*mu), w_);
  mu_.resize(n_ + 2, 0);  // W^(n+1) itself when m is W^(n-1)
  product_.assign(2 * n_ + 4, 0);
  low_.assign(n_ + 1, 0);
  SetOne();
}

void TBarrett::Reduce(TResidue& r) {
  const size_t n = n_;
  const std::span<int64_t> t(t_);
  WithWorkingBase(W_, [&](auto W) {
    CarryGroups(t, W);  // x < m^2 < W^(2n): t[2n] is 0
    // q3 = floor(q1 mu / W^(n+1)), q1 = floor(x / W^(n-1)).
    std::fill(product_.begin(), product_.end(), 0);
    for (size_t i = 0; i <= n; ++i) {
      if (t[n - 1 + i] != 0) MultiplyRow<false>(product_.data() + i, mu_, t[n - 1 + i]);
    }
    CarryGroups(product_, W);
    const TConstGroups q3 = TConstGroups(product_).subspan(n + 1, n + 1);
    // (q3 m) mod W^(n+1): the products below group n + 1 only.
    std::fill(low_.begin(), low_.end(), 0);
    for (size_t i = 0; i <= n; ++i) {
      if (q3[i] != 0)
        MultiplyRow<false>(low_.data() + i, TConstGroups(m_).first(std::min(n, n + 1 - i)), q3[i]);
    }
    CarryGroups(std::span<int64_t>(low_).first(n + 1), W);
    // x - q3 m mod W^(n+1), below 3m.
    int64_t borrow = 0;
    for (size_t k = 0; k <= n; ++k) {
      const int64_t v = t[k] - low_[k] - borrow;
      borrow = v < 0 ? 1 : 0;
      t[k] = v + borrow * W;
    }
  });
  SubtractModulus(t.first(n + 1));
  r.assign(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
}

void TResidueArithmetic::SubtractModulus(std::span<int64_t> r) const {
  const size_t n = n_;
  for (;;) {
    bool atLeastM = r[n] != 0;
    for (size_t k = n; !atLeastM && k-- > 0;) {
      if (r[k] != m_[k]) {
        atLeastM = r[k] > m_[k];
        break;
      }
      atLeastM = k == 0;  // equal to m
    }
    if (!atLeastM) return;
    int64_t borrow = 0;
    for (size_t k = 0; k <= n; ++k) {
      const int64_t x = r[k] - (k < n ? m_[k] : 0) - borrow;
      borrow = x < 0 ? 1 : 0;
      r[k] = x + borrow * W_;
    }
  }
}

TResidueArithmetic::TResidue TResidueArithmetic::Power(const TResidue& a,
                                                       std::span<const uint64_t> e) {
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
