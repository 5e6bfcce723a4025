// coupons: the number of values until every one of d equal bins has been hit (Knuth, vol. 2,
// 3.3.2 E); cells d ... t - 1 and t or more. P(length r) is the chance that r - 1 values hit
// exactly d - 1 bins, times 1 / d for the last one, by the recurrence over the values of the
// distinct bins hit.

#include "lab/binning.h"
#include "lab/lab_errors.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

class TCouponsTest final : public TLabTest {
 public:
  TCouponsTest(const TTestArgs& args, const TValueRange& range)
      : d_(static_cast<uint32_t>(args.at("bins"))),
        t_(static_cast<uint32_t>(args.at("classes"))),
        binner_(d_, range) {
    RequireEqualBins("coupons", "--bins", d_, range);
    if (t_ <= d_) throw TLabArgumentError("coupons: --classes must exceed --bins");
    const Extended D = d_;
    std::vector<Extended> hit(d_ + 1, 0);  // P(i distinct bins) after the values so far
    hit[0] = 1;
    for (uint32_t r = 1; r < t_; ++r) {
      // hit holds r - 1 values' law: the r-th value completes the set from d - 1 bins.
      if (r >= d_) {
        probabilities_.push_back(hit[d_ - 1] / D);
      }
      for (uint32_t i = std::min(r, d_ - 1); i > 0; --i)
        hit[i] = hit[i] * (static_cast<Extended>(i) / D) + hit[i - 1] * ((D - (i - 1)) / D);
      hit[0] = 0;
    }
    Extended longer = 0;  // t - 1 values leave a bin unhit
    for (uint32_t i = 0; i < d_; ++i) longer += hit[i];
    probabilities_.push_back(longer);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return 0; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    // The bins hit so far, a bit each (d <= 64).
    const uint64_t all = d_ == 64 ? ~uint64_t{0} : (uint64_t{1} << d_) - 1;
    uint64_t seen = 0;
    uint32_t length = 0;
    const uint32_t d = d_, t = t_;
    return CountSamplesInOrder(source, N, stopped, [&](const uint64_t* v, size_t n,
                                                       uint64_t& left) {
      binner_.WithBinFunction([&](const auto& bin) {
        for (size_t i = 0; i < n; ++i) {
          ++length;
          seen |= uint64_t{1} << bin(v[i]);
          if (seen != all) continue;
          ++counts[(length < t ? length : t) - d];
          seen = 0;
          length = 0;
          if (--left == 0) return;
        }
      });
    });
  }

 private:
  uint32_t d_, t_;
  TBinner binner_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo CouponsTestInfo() {
  return {"coupons",
          "values until all d bins are seen; lengths d .. t-1 and >= t",
          "values that fail to reach some bins for long stretches",
          {{"bins", 8, 2, 64, false, "d, the bins (they must divide the range)"},
           {"classes", 40, 3, 4096, false, "t, the lengths counted one by one (above d)"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TCouponsTest>(args, range);
          }};
}
