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

int RequireBits(const std::string& test, const TValueRange& range) {
  for (int k = 1; k <= 64; ++k)
    if (range.Count() == (TUInt128{1} << k)) return k;
  throw TLabArgumentError(test + " reads the bits of values and needs a range of 2^k values, "
                          "and " + RangeText(range) + " is not: take a window with --bits");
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

TWeightClasses::TWeightClasses(int k, TUInt128 R) : of(static_cast<size_t>(k) + 1) {
  const int centre = k / 2;
  const int h = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(k)))));
  const int low = std::max(0, centre - h), high = std::min(k, centre + h);
  const std::vector<TUInt128> counts = WeightCounts(R);
  std::vector<TUInt128> inClass(static_cast<size_t>(high - low + 1), 0);
  for (int x = 0; x <= k; ++x) {
    of[static_cast<size_t>(x)] = std::clamp(x, low, high) - low;
    inClass[static_cast<size_t>(of[static_cast<size_t>(x)])] += counts[static_cast<size_t>(x)];
  }
  // Clearing the lowest set bit of an offset gives a smaller one of one weight less, so the
  // weights no offset reaches are the top ones: their classes join the last one reached.
  while (inClass.back() == 0) inClass.pop_back();
  count = static_cast<int>(inClass.size());
  for (int& c : of) c = std::min(c, count - 1);
  for (TUInt128 n : inClass) law.push_back(static_cast<Extended>(n) / static_cast<Extended>(R));
}

int OffsetBits(const TValueRange& range) {
  int k = 1;
  while (k < 64 && (TUInt128{1} << k) < range.Count()) ++k;
  return k;
}

std::vector<TUInt128> WeightCounts(TUInt128 R) {
  // The numbers below R: for each set bit b of R, those that agree with R above b and have 0
  // at b, any bits below: C(b, j) of them with the weight of R above b plus j.
  std::vector<TUInt128> counts(65, 0);
  int above = 0;  // set bits of R above the current one
  for (int b = 64; b >= 0; --b) {
    if (((R >> b) & 1) == 0) continue;
    TUInt128 binomial = 1;  // C(b, j)
    for (int j = 0; j <= b; ++j) {
      if (above + j <= 64) counts[static_cast<size_t>(above + j)] += binomial;
      binomial = binomial * static_cast<unsigned>(b - j) / static_cast<unsigned>(j + 1);
    }
    ++above;
  }
  return counts;
}
