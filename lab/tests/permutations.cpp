// permutations: the order of t successive values (Knuth, vol. 2, 3.3.2 F), t! cells, and one
// cell more for hands with equal values: over R values that happens with probability
// 1 - R (R - 1) ... (R - t + 1) / R^t, and each order then has the rest over t!.

#include <cmath>
#include <type_traits>

#include "lab/lab_errors.h"
#include "lab/tests/tests.h"

namespace {

// Calls f with t (2 ... 9) as a constant, so that the counting loop is unrolled for it.
template <class F>
void WithLength(uint32_t t, F&& f) {
  switch (t) {
    case 2: return f(std::integral_constant<uint32_t, 2>{});
    case 3: return f(std::integral_constant<uint32_t, 3>{});
    case 4: return f(std::integral_constant<uint32_t, 4>{});
    case 5: return f(std::integral_constant<uint32_t, 5>{});
    case 6: return f(std::integral_constant<uint32_t, 6>{});
    case 7: return f(std::integral_constant<uint32_t, 7>{});
    case 8: return f(std::integral_constant<uint32_t, 8>{});
    default: return f(std::integral_constant<uint32_t, 9>{});
  }
}

// Counts samples of t values by their order: its rank in the factorial number system (for each
// value, how many later ones are smaller), or the tie cell.
template <uint32_t t>
void CountOrders(const uint64_t* v, size_t samples, uint32_t tie, uint32_t* counts) {
  for (size_t s = 0; s < samples; ++s, v += t) {
    uint32_t cell = 0;
    bool tied = false;
    for (uint32_t i = 0; i < t; ++i) {
      uint32_t smaller = 0;
      for (uint32_t j = i + 1; j < t; ++j) {
        smaller += v[j] < v[i];
        tied |= v[j] == v[i];
      }
      cell = cell * (t - i) + smaller;
    }
    ++counts[tied ? tie : cell];
  }
}

class TPermutationsTest final : public TLabTest {
 public:
  TPermutationsTest(const TTestArgs& args, const TValueRange& range)
      : t_(static_cast<uint32_t>(args.at("length"))) {
    const TUInt128 R = range.Count();
    if (R < t_)
      throw TLabArgumentError("permutations: --length " + std::to_string(t_) +
                              " exceeds the source's values, so every hand has a tie");
    uint64_t orders = 1;
    Extended logDistinct = 0;  // log P(all t values differ), the tie's chance kept accurate
    for (uint32_t i = 0; i < t_; ++i) {
      orders *= i + 1;
      logDistinct += std::log1p(-static_cast<Extended>(i) / static_cast<Extended>(R));
    }
    probabilities_.assign(orders, std::exp(logDistinct) / static_cast<Extended>(orders));
    probabilities_.push_back(-std::expm1(logDistinct));
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return t_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const auto tie = static_cast<uint32_t>(probabilities_.size() - 1);
    return CountFixedSamples(source, t_, N, stopped, [&](const uint64_t* v, size_t samples) {
      WithLength(t_, [&](auto length) { CountOrders<length()>(v, samples, tie, counts); });
    });
  }

 private:
  uint32_t t_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo PermutationsTestInfo() {
  return {"permutations",
          "the order of t successive values; t! orders and a cell for ties",
          "successive values whose order is predictable, as in lattices of LCGs",
          {{"length", 5, 2, 9, false, "t, the values of a sample (t! cells)"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TPermutationsTest>(args, range);
          }};
}
