// Radix conversions: decimal groups of one width to another (a regrouping of digits), and
// decimal groups to binary limbs and back, 19 decimal digits (the largest power of ten below
// 2^64) per step.

#include <algorithm>
#include <array>

#include "bigint/internal.h"

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> p{};
  p[0] = 1;
  for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

constexpr int32_t kLimbDigits = 19;
constexpr uint64_t kLimbTen = kPowersOfTen[kLimbDigits];  // 10^19, its top bit set

// Division of two-limb values by 10^19 through a precomputed reciprocal (Moeller and
// Granlund, "Improved division by invariant integers"): two products and two corrections in
// place of a hardware division.
class TDivideByLimbTen {
 public:
  // (hi, lo) div 10^19 for hi < 10^19; rem := the remainder.
  uint64_t operator()(uint64_t hi, uint64_t lo, uint64_t& rem) const {
    const u128 q = static_cast<u128>(v_) * hi + ((static_cast<u128>(hi) << 64) | lo);
    uint64_t q1 = static_cast<uint64_t>(q >> 64) + 1;
    const auto q0 = static_cast<uint64_t>(q);
    uint64_t r = lo - q1 * kLimbTen;
    // The first correction is as likely as not, so it is made without a branch; the second
    // is rare.
    const uint64_t mask = uint64_t{0} - static_cast<uint64_t>(r > q0);
    q1 += mask;
    r += mask & kLimbTen;
    if (r >= kLimbTen) [[unlikely]] {
      ++q1;
      r -= kLimbTen;
    }
    rem = r;
    return q1;
  }

 private:
  // floor((2^128 - 1) / d) - 2^64.
  uint64_t v_ =
      static_cast<uint64_t>(((static_cast<u128>(~kLimbTen) << 64) | ~uint64_t{0}) / kLimbTen);
};

}  // namespace

namespace bigint {

template <typename TOut, typename TIn>
std::vector<TOut> RegroupDecimal(std::span<const TIn> groups, int32_t fromDigits, int32_t toDigits,
                                 int32_t shift) {
  std::vector<TOut> out;
  out.reserve((groups.size() * fromDigits + shift) / toDigits + 2);
  out.assign(static_cast<size_t>(shift / toDigits), 0);
  int32_t filled = shift % toDigits;  // digits already in the group being built
  uint64_t group = 0;
  for (const TIn g : groups) {
    auto rest = static_cast<uint64_t>(g);
    for (int32_t left = fromDigits; left > 0;) {
      const int32_t take = std::min(left, toDigits - filled);
      uint64_t part = rest;
      if (take < left) {
        part = rest % kPowersOfTen[take];
        rest /= kPowersOfTen[take];
      }
      group += part * kPowersOfTen[filled];
      filled += take;
      left -= take;
      if (filled == toDigits) {
        out.push_back(static_cast<TOut>(group));
        group = 0;
        filled = 0;
      }
    }
  }
  if (filled > 0) out.push_back(static_cast<TOut>(group));
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

template std::vector<int64_t> RegroupDecimal(std::span<const int64_t>, int32_t, int32_t, int32_t);
template std::vector<uint64_t> RegroupDecimal(std::span<const int64_t>, int32_t, int32_t, int32_t);
template std::vector<uint32_t> RegroupDecimal(std::span<const int64_t>, int32_t, int32_t, int32_t);
template std::vector<int64_t> RegroupDecimal(std::span<const uint64_t>, int32_t, int32_t, int32_t);

std::vector<uint64_t> BinaryLimbs(const TInteger& x) {
  std::vector<uint64_t> limbs;
  if (x.Sign == 0) return limbs;
  const std::vector<uint64_t> decimal =
      RegroupDecimal<uint64_t>(TConstGroups(x.fDigits), GetGroupDigits(x), kLimbDigits);
  limbs.reserve(decimal.size() + 1);
  // Horner's rule from the top: limbs := limbs times 10^19 plus the next group. The products
  // do not depend on each other; only the carry runs from limb to limb.
  for (size_t i = decimal.size(); i-- > 0;) {
    uint64_t carry = decimal[i];
    for (auto& limb : limbs) {
      const u128 p = static_cast<u128>(limb) * kLimbTen + carry;
      limb = static_cast<uint64_t>(p);
      carry = static_cast<uint64_t>(p >> 64);
    }
    if (carry != 0) limbs.push_back(carry);
  }
  return limbs;
}

void AssignBinaryLimbs(TInteger& x, std::span<const uint64_t> limbs) {
  std::vector<uint64_t> q(limbs.begin(), limbs.end());
  while (!q.empty() && q.back() == 0) q.pop_back();
  std::vector<uint64_t> decimal;
  decimal.reserve(q.size() * 64 / 63 + 1);
  const TDivideByLimbTen divide;
  // Repeated division by 10^19 from the top, each giving one group of 19 digits, four
  // divisions fused into one sweep: division p takes the quotient limb that division p - 1
  // has just produced, so the four chains of remainders run side by side.
  constexpr size_t kFused = 4;
  while (!q.empty()) {
    std::array<uint64_t, kFused> rem{};
    for (size_t i = q.size(); i-- > 0;) {
      uint64_t limb = q[i];
      for (auto& r : rem) limb = divide(r, limb, r);
      q[i] = limb;
    }
    while (!q.empty() && q.back() == 0) q.pop_back();
    decimal.insert(decimal.end(), rem.begin(), rem.end());
  }
  x.fDigits =
      RegroupDecimal<int64_t>(std::span<const uint64_t>(decimal), kLimbDigits, GetGroupDigits(x));
  if (x.fDigits.empty()) {
    x.AssignZero();
  } else {
    x.Sign = 1;
  }
}

}  // namespace bigint
