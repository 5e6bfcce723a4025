// birthday: n birthdays in D days, a day made of t successive values each in d equal bins
// (D = d^t); sorted, their n spacings (the last one around the year) are sorted in turn, and a
// sample is the number of spacings equal to the one before (Knuth, vol. 2, 3.3.2 J;
// Marsaglia's birthday spacings; t = 2 as in L'Ecuyer and Simard's lattice tests). That number
// is Poisson with mean n^3 / (4 D) in the limit of many days; the cells are its values up to
// well beyond the mean and the rest in one.

#include <algorithm>
#include <cmath>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/tests/equal_cells.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

// d^t, or 0 when it exceeds 2^64.
TUInt128 Power(uint64_t d, uint32_t t) {
  TUInt128 D = 1;
  for (uint32_t i = 0; i < t; ++i) {
    D *= d;
    if (D > (TUInt128{1} << 64)) return 0;
  }
  return D;
}

// The bins of a value: the option's value, or (0) the largest divisor of the range with
// d^t <= n^3 / 16, so that the mean is 4 or a little more.
uint64_t BinsPerValue(Extended option, uint32_t n, uint32_t t, const TValueRange& range) {
  if (option != 0) return static_cast<uint64_t>(option);
  const Extended target = std::pow(std::pow(static_cast<Extended>(n), 3) / 16, 1.0L / t);
  const TUInt128 R = range.Count();
  auto d = static_cast<uint64_t>(std::min<Extended>(target, static_cast<Extended>(R)));
  for (uint64_t tries = 0; d > 1 && tries < (uint64_t{1} << 22); --d, ++tries)
    if (R % d == 0) return d;
  throw TLabArgumentError("birthday: no divisor of the range's " +
                          IntegerText(static_cast<TInt128>(R)) +
                          " values suits as the bins of a value: give --days");
}

class TBirthdayTest final : public TLabTest {
 public:
  TBirthdayTest(const TTestArgs& args, const TValueRange& range)
      : n_(static_cast<uint32_t>(args.at("birthdays"))),
        t_(static_cast<uint32_t>(args.at("dimension"))),
        d_(BinsPerValue(args.at("days"), n_, t_, range)),
        D_(Power(d_, t_)),
        cells_(d_, range) {
    RequireEqualBins("birthday", "--days", d_, range);
    const Extended lambda =
        std::pow(static_cast<Extended>(n_), 3) / (4 * static_cast<Extended>(D_));
    if (D_ == 0 || lambda > 64 || static_cast<Extended>(D_) < 1e6L)
      throw TLabArgumentError(
          "birthday: " + std::to_string(n_) + " birthdays in " + std::to_string(d_) + "^" +
          std::to_string(t_) + " days are outside the Poisson law's reach (it needs from a "
          "million to 2^64 days and n^3 / (4 days) at most 64)");
    const auto top = static_cast<uint32_t>(std::ceil(lambda + 10 * std::sqrt(lambda) + 10));
    Extended term = std::exp(-lambda), tail = 0;
    for (uint32_t j = 0; j < top; ++j) {
      probabilities_.push_back(term);
      term *= lambda / static_cast<Extended>(j + 1);
    }
    // The tail summed (it falls faster than geometrically beyond the mean), not 1 less the rest.
    for (uint32_t j = top; term > tail * 1e-22L; ++j) {
      tail += term;
      term *= lambda / static_cast<Extended>(j + 1);
    }
    probabilities_.push_back(tail);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return uint64_t{n_} * t_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint32_t n = n_, t = t_, last = static_cast<uint32_t>(probabilities_.size() - 1);
    const uint64_t d = d_;
    const auto D = static_cast<uint64_t>(D_);  // 0 for 2^64 days: the spacings wrap alike
    std::vector<uint64_t> days(n), spacings(n);
    return CountFixedSamples(source, UnitsPerSample(), N, stopped, [&](const uint64_t* v,
                                                                       size_t samples) {
      cells_.WithCellFunction([&](const auto& bin) {
        for (size_t s = 0; s < samples; ++s) {
          for (uint32_t i = 0; i < n; ++i) {
            uint64_t day = 0;
            for (uint32_t j = 0; j < t; ++j) day = day * d + bin(*v++);
            days[i] = day;
          }
          std::sort(days.begin(), days.end());
          for (uint32_t i = 0; i + 1 < n; ++i) spacings[i] = days[i + 1] - days[i];
          spacings[n - 1] = days[0] + (D - days[n - 1]);
          std::sort(spacings.begin(), spacings.end());
          uint32_t repeated = 0;
          for (uint32_t i = 1; i < n; ++i) repeated += spacings[i] == spacings[i - 1];
          ++counts[std::min(repeated, last)];
        }
      });
    });
  }

 private:
  uint32_t n_, t_;
  uint64_t d_;
  TUInt128 D_;
  TEqualCells cells_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo BirthdayTestInfo() {
  return {"birthday",
          "n birthdays in d^t days; the number of repeated spacings, Poisson n^3/(4 d^t)",
          "values that fall on a lattice, as those of LCGs with a prime modulus",
          {{"birthdays", 4096, 2, 1 << 24, false, "n, the birthdays of a sample"},
           {"days", 0, 0, 4294967296.0L, false,
            "d, the bins of a value (they must divide the range; 0: the largest such with "
            "n^3/(4 d^t) >= 4)"},
           {"dimension", 2, 1, 8, false, "t, the values of a birthday"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TBirthdayTest>(args, range);
          }};
}
