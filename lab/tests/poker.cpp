// poker: k successive values in d equal bins, counted by the number of distinct bins among them
// (Knuth, vol. 2, 3.3.2 D). P(r distinct) = d (d - 1) ... (d - r + 1) S(k, r) / d^k, computed
// by the collision law of k values in d cells (r = k - collisions).

#include <algorithm>
#include <bit>

#include "lab/binning.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

class TPokerTest final : public TLabTest {
 public:
  TPokerTest(const TTestArgs& args, const TValueRange& range)
      : k_(static_cast<uint32_t>(args.at("hand"))),
        d_(static_cast<uint32_t>(args.at("bins"))),
        binner_(d_, range) {
    RequireEqualBins("poker", "--bins", d_, range);
    const std::vector<Extended> law = CollisionLaw(k_, d_, k_);
    for (uint32_t r = 1; r <= std::min(k_, d_); ++r) probabilities_.push_back(law[k_ - r]);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return k_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint32_t k = k_;
    if (d_ <= 64)  // the bins of a hand as the bits of a word
      return CountFixedSamples(source, k, N, stopped, [&](const uint64_t* v, size_t samples) {
        binner_.WithBinFunction([&](const auto& bin) {
          for (size_t s = 0; s < samples; ++s, v += k) {
            uint64_t seen = 0;
            for (uint32_t i = 0; i < k; ++i) seen |= uint64_t{1} << bin(v[i]);
            ++counts[std::popcount(seen) - 1];
          }
        });
      });
    std::vector<uint32_t> seenIn(d_, 0);  // the hand that last hit each bin
    uint32_t hand = 0;
    return CountFixedSamples(source, k, N, stopped, [&](const uint64_t* v, size_t samples) {
      binner_.WithBinFunction([&](const auto& bin) {
        for (size_t s = 0; s < samples; ++s, v += k) {
          if (++hand == 0) {  // the stamps wrapped: start them afresh
            std::fill(seenIn.begin(), seenIn.end(), 0u);
            hand = 1;
          }
          uint32_t distinct = 0;
          for (uint32_t i = 0; i < k; ++i) {
            uint32_t& seen = seenIn[bin(v[i])];
            distinct += seen != hand;
            seen = hand;
          }
          ++counts[distinct - 1];
        }
      });
    });
  }

 private:
  uint32_t k_, d_;
  TBinner binner_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo PokerTestInfo() {
  return {"poker",
          "k values in d bins; the number of distinct bins, 1 .. min(k, d)",
          "values that repeat or avoid each other within a few steps",
          {{"hand", 5, 2, 64, false, "k, the values of a hand"},
           {"bins", 16, 2, 65536, false, "d, the bins (they must divide the range)"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TPokerTest>(args, range);
          }};
}
