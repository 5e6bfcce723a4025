// max: the largest of t values, in d bins (Knuth, vol. 2, 3.3.2 G and Marsaglia's
// maximum-of-t). With F_j the share of the range in bins 0 ... j, exact for any range,
// P(max = j) = F_j^t - F_{j-1}^t; with equal bins ((j + 1)^t - j^t) / d^t.

#include <cmath>

#include "lab/binning.h"
#include "lab/tests/tests.h"

namespace {

class TMaxTest final : public TLabTest {
 public:
  TMaxTest(const TTestArgs& args, const TValueRange& range)
      : t_(static_cast<uint32_t>(args.at("group"))),
        d_(static_cast<uint32_t>(args.at("bins"))),
        binner_(d_, range) {
    const TUInt128 R = range.Count();
    Extended below = 0;  // F_{j-1}^t
    for (uint32_t j = 0; j < d_; ++j) {
      // The first value of bin j + 1: ceil((j + 1) R / d).
      const TUInt128 end = j + 1 == d_ ? R : (TUInt128{j + 1} * R + d_ - 1) / d_;
      const Extended upTo = std::pow(static_cast<Extended>(end) / static_cast<Extended>(R),
                                     static_cast<Extended>(t_));
      probabilities_.push_back(upTo - below);
      below = upTo;
    }
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return t_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint32_t t = t_;
    return CountFixedSamples(source, t, N, stopped, [&](const uint64_t* v, size_t samples) {
      binner_.WithBinFunction([&](const auto& bin) {
        for (size_t s = 0; s < samples; ++s, v += t) {
          uint64_t largest = v[0];
          for (uint32_t i = 1; i < t; ++i) largest = v[i] > largest ? v[i] : largest;
          ++counts[bin(largest)];
        }
      });
    });
  }

 private:
  uint32_t t_, d_;
  TBinner binner_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo MaxTestInfo() {
  return {"max",
          "the largest of t values, in d bins",
          "values of a group that are too alike or too spread, as in lattices of LCGs",
          {{"group", 8, 2, 64, false, "t, the values of a sample"},
           {"bins", 256, 2, 65536, false, "d, the bins of the largest value"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TMaxTest>(args, range);
          }};
}
