// collisions: n values thrown into d equal cells, a sample the number of values that fall into
// a cell already hit (Knuth, vol. 2, 3.3.2 I). Its law is exact, by the recurrence of
// CollisionLaw; the cells are its values up to well beyond the mean and the rest in one.

#include <cmath>

#include "lab/lab_errors.h"
#include "lab/tests/equal_cells.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

class TCollisionsTest final : public TLabTest {
 public:
  TCollisionsTest(const TTestArgs& args, const TValueRange& range)
      : n_(static_cast<uint32_t>(args.at("values"))),
        d_(static_cast<uint64_t>(args.at("cells"))),
        cells_(d_, range) {
    RequireEqualBins("collisions", "--cells", d_, range);
    const Extended mean =
        static_cast<Extended>(n_) * static_cast<Extended>(n_ - 1) / (2 * static_cast<Extended>(d_));
    const auto top = static_cast<uint64_t>(std::ceil(mean + 12 * std::sqrt(mean) + 12));
    probabilities_ = CollisionLaw(n_, d_, top);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return n_; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint32_t n = n_;
    const uint64_t last = probabilities_.size() - 1;
    std::vector<uint64_t> hit((d_ + 63) / 64, 0);  // a bit a cell
    return CountFixedSamples(source, n, N, stopped, [&](const uint64_t* v, size_t samples) {
      cells_.WithCellFunction([&](const auto& cell) {
        for (size_t s = 0; s < samples; ++s, v += n) {
          uint64_t collisions = 0;
          for (uint32_t i = 0; i < n; ++i) {
            const uint64_t c = cell(v[i]), bit = uint64_t{1} << (c & 63);
            collisions += (hit[c >> 6] & bit) != 0;
            hit[c >> 6] |= bit;
          }
          for (uint32_t i = 0; i < n; ++i) hit[cell(v[i]) >> 6] = 0;
          ++counts[collisions < last ? collisions : last];
        }
      });
    });
  }

 private:
  uint32_t n_;
  uint64_t d_;
  TEqualCells cells_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo CollisionsTestInfo() {
  return {"collisions",
          "n values into d cells; the number of collisions, exact law",
          "values that avoid or seek each other among many cells, as in lattices of LCGs",
          {{"values", 16384, 2, 1 << 24, false, "n, the values of a sample"},
           {"cells", 1 << 24, 2, 1u << 30, false, "d, the cells (they must divide the range)"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TCollisionsTest>(args, range);
          }};
}
