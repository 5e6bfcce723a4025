#include "lab/tests/test_support.h"

#include <algorithm>
#include <cmath>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"

namespace {

std::string RangeText(const TValueRange& range) {
  return IntegerText(range.min) + ".." + IntegerText(range.Max());
}

}  // namespace

int RequireBits(const std::string& test, const TValueRange& range, bool allowOneShort) {
  const TUInt128 R = range.Count();
  for (int k = 1; k <= 64; ++k) {
    const TUInt128 full = TUInt128{1} << k;
    if (R == full || (allowOneShort && R == full - 1 && k > 1)) return k;
  }
  throw TLabArgumentError(test + " reads the bits of values and needs a range of 2^k values" +
                          (allowOneShort ? std::string(" (or 2^k - 1)") : std::string()) +
                          ", and " + RangeText(range) + " is not: take a window with --bits");
}

void RequireEqualBins(const std::string& test, const std::string& option, uint64_t d,
                      const TValueRange& range) {
  if (range.Count() % d == 0) return;
  throw TLabArgumentError(test + ": " + option + " " + std::to_string(d) +
                          " does not divide the " + IntegerText(static_cast<TInt128>(range.Count())) +
                          " values of " + RangeText(range) +
                          ", so its cells would not be equally likely: pick one that divides "
                          "them, or a window of 2^k values with --bits");
}

std::vector<Extended> CollisionLaw(uint64_t n, uint64_t d, uint64_t cmax) {
  cmax = std::min(cmax, n);
  // p[c] after j values, for c < cmax; beyond is the tail, its mass the rest.
  std::vector<Extended> p(cmax + 1, 0);
  p[0] = 1;
  const Extended D = static_cast<Extended>(d);
  for (uint64_t j = 0; j < n; ++j) {
    const uint64_t top = std::min(j, cmax - 1);
    // The tail grows by what collides at cmax - 1 (kept in p[cmax]).
    for (uint64_t c = top + 1; c-- > 0;) {
      const Extended hit = static_cast<Extended>(j - c) / D;  // j - c cells already hit
      p[c + 1] += p[c] * hit;
      p[c] *= 1 - hit;
    }
  }
  return p;
}

TWeightClasses::TWeightClasses(int k) : of(static_cast<size_t>(k) + 1) {
  const int centre = k / 2;
  const int h = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(k)))));
  const int low = std::max(0, centre - h), high = std::min(k, centre + h);
  for (int x = 0; x <= k; ++x) of[static_cast<size_t>(x)] = std::clamp(x, low, high) - low;
  count = high - low + 1;
}

std::vector<Extended> TWeightClasses::Law(bool oneShort) const {
  const int k = static_cast<int>(of.size()) - 1;
  std::vector<Extended> law(static_cast<size_t>(count), 0);
  TUInt128 binomial = 1;  // C(k, x), exact
  for (int x = 0; x <= k; ++x) {
    law[static_cast<size_t>(of[static_cast<size_t>(x)])] +=
        static_cast<Extended>(binomial - (oneShort && x == k));
    binomial = binomial * static_cast<unsigned>(k - x) / static_cast<unsigned>(x + 1);
  }
  const Extended total = std::ldexp(1.0L, k) - oneShort;
  for (Extended& p : law) p /= total;
  return law;
}
