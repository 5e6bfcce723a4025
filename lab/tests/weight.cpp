// weight and weight-pairs: the Hamming weight of a value (of its k bits), and the weights of two
// successive values, in binomial classes: each weight within about sqrt(k) of k / 2 a class, the
// tails one class each. The weights are those of the offsets v - MIN, of k bits for a range of
// R <= 2^k values: a weight's probability is the share of 0 ... R - 1 that have it (C(k, x) / 2^k
// when R = 2^k), counted exactly from the bits of R; a pair's class is the product.

#include <bit>

#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

// One value (pairs = false) or two successive ones.
class TWeightTest final : public TLabTest {
 public:
  TWeightTest(const TValueRange& range, bool pairs)
      : pairs_(pairs), classes_(OffsetBits(range), range.Count()) {
    const std::vector<Extended>& law = classes_.law;
    if (!pairs) {
      probabilities_ = law;
      return;
    }
    for (Extended first : law)
      for (Extended second : law) probabilities_.push_back(first * second);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return pairs_ ? 2 : 1; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const int* of = classes_.of.data();
    const auto classes = static_cast<uint32_t>(classes_.count);
    if (!pairs_)
      return CountFixedSamples(source, 1, N, stopped, [&](const uint64_t* v, size_t samples) {
        for (size_t s = 0; s < samples; ++s) ++counts[of[std::popcount(v[s])]];
      });
    return CountFixedSamples(source, 2, N, stopped, [&](const uint64_t* v, size_t samples) {
      for (size_t s = 0; s < samples; ++s, v += 2)
        ++counts[static_cast<uint32_t>(of[std::popcount(v[0])]) * classes +
                 static_cast<uint32_t>(of[std::popcount(v[1])])];
    });
  }

 private:
  bool pairs_;
  TWeightClasses classes_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo WeightTestInfo() {
  return {"weight",
          "the Hamming weight of a value, in binomial classes",
          "bits that are set too often or too seldom, such as stuck or short-period low bits",
          {},
          [](const TTestArgs&, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TWeightTest>(range, false);
          }};
}

TTestInfo WeightPairsTestInfo() {
  return {"weight-pairs",
          "the weights of two successive values, the product of their classes",
          "dependence between successive values' bit counts, as in small subtractive and "
          "lagged-Fibonacci generators",
          {},
          [](const TTestArgs&, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TWeightTest>(range, true);
          }};
}
