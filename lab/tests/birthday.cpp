// birthday: n values as birthdays in d equal days; sorted, their n spacings (the last one
// around the year) are sorted in turn, and a sample is the number of spacings equal to the one
// before (Knuth, vol. 2, 3.3.2 J; Marsaglia's birthday spacings). That number is Poisson with
// mean n^3 / (4 d) in the limit of many days; the cells are its values up to well beyond the
// mean and the rest in one.

#include <algorithm>
#include <cmath>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/tests/equal_cells.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

// The days: the option's value, or all of the range's values when it is 0.
TUInt128 Days(Extended option, const TValueRange& range) {
  return option != 0 ? static_cast<TUInt128>(option) : range.Count();
}

class TBirthdayTest final : public TLabTest {
 public:
  TBirthdayTest(const TTestArgs& args, const TValueRange& range)
      : n_(static_cast<uint32_t>(args.at("birthdays"))),
        d_(Days(args.at("days"), range)),
        cells_(d_, range) {
    if (d_ != range.Count())
      RequireEqualBins("birthday", "--days", static_cast<uint64_t>(d_), range);
    const Extended lambda = std::pow(static_cast<Extended>(n_), 3) / (4 * static_cast<Extended>(d_));
    if (lambda > 64 || static_cast<Extended>(d_) < 1e6L)
      throw TLabArgumentError("birthday: " + std::to_string(n_) + " birthdays in " +
                              IntegerText(static_cast<TInt128>(d_)) + " days are outside the Poisson law's reach "
                              "(it needs a million days or more and n^3 / (4 d) at most 64)");
    const auto top = static_cast<uint32_t>(std::ceil(lambda + 10 * std::sqrt(lambda) + 10));
    Extended term = std::exp(-lambda), sum = 0;
    for (uint32_t j = 0; j < top; ++j) {
      probabilities_.push_back(term);
      sum += term;
      term *= lambda / static_cast<Extended>(j + 1);
    }
    probabilities_.push_back(std::max<Extended>(1 - sum, 0));
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return n_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint32_t n = n_, last = static_cast<uint32_t>(probabilities_.size() - 1);
    const auto d = static_cast<uint64_t>(d_);  // 0 for 2^64 days: the spacings wrap alike
    std::vector<uint64_t> days(n), spacings(n);
    return CountFixedSamples(source, n, N, stopped, [&](const uint64_t* v, size_t samples) {
      cells_.WithCellFunction([&](const auto& day) {
        for (size_t s = 0; s < samples; ++s, v += n) {
          for (uint32_t i = 0; i < n; ++i) days[i] = day(v[i]);
          std::sort(days.begin(), days.end());
          for (uint32_t i = 0; i + 1 < n; ++i) spacings[i] = days[i + 1] - days[i];
          spacings[n - 1] = days[0] + (d - days[n - 1]);
          std::sort(spacings.begin(), spacings.end());
          uint32_t repeated = 0;
          for (uint32_t i = 1; i < n; ++i) repeated += spacings[i] == spacings[i - 1];
          ++counts[std::min(repeated, last)];
        }
      });
    });
  }

 private:
  uint32_t n_;
  TUInt128 d_;
  TEqualCells cells_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo BirthdayTestInfo() {
  return {"birthday",
          "n birthdays in d days; the number of repeated spacings, Poisson n^3/(4d)",
          "values that fall on a lattice, as those of LCGs with a prime modulus",
          {{"birthdays", 4096, 2, 1 << 24, false, "n, the birthdays of a sample"},
           {"days", 0, 0, 18446744073709551615.0L, false,
            "d, the days (they must divide the range; 0: every value a day)"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TBirthdayTest>(args, range);
          }};
}
