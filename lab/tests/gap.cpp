// gap: the number of values outside [a, b) before the next value inside it (Knuth, vol. 2,
// 3.3.2 B). With p the share of the range inside, a gap is j with probability p (1 - p)^j; the
// cells are 0 ... t - 1 and t or more.

#include <cmath>

#include "lab/lab_errors.h"
#include "lab/tests/tests.h"

namespace {

// The constructor rounds the fractions to whole values once, and both the law and CountTrial use
// that rounded interval, so the expected and counted gaps describe the same event.
class TGapTest final : public TLabTest {
 public:
  TGapTest(const TTestArgs& args, const TValueRange& range)
      : classes_(static_cast<uint32_t>(args.at("classes"))) {
    const TUInt128 R = range.Count();
    const Extended r = static_cast<Extended>(R);
    // The first value at or above the fraction of R, at most R. With R = 5, 0.3 and 0.7 give 2 and
    // 4, so values 2 and 3 are inside and p = 2/5.
    const auto edge = [&](Extended fraction) {
      const TUInt128 e = static_cast<TUInt128>(std::ceil(fraction * r));
      return e < R ? e : R;
    };
    const TUInt128 lo = edge(args.at("from")), hi = edge(args.at("to"));
    // Testing hi <= lo first keeps the unsigned hi - lo from wrapping. An empty interval would
    // never end a gap, and a full one would make every gap 0.
    if (hi <= lo || hi - lo == R)
      throw TLabArgumentError("gap: [--from, --to) must hold some of the source's values but "
                              "not all of them");
    lo_ = static_cast<uint64_t>(lo);
    width_ = static_cast<uint64_t>(hi - lo);
    const Extended p = static_cast<Extended>(width_) / r;
    Extended outside = 1;  // (1 - p)^j
    for (uint32_t j = 0; j < classes_; ++j) {
      probabilities_.push_back(p * outside);
      outside *= 1 - p;
    }
    // After t factors this is (1 - p)^t, the chance of t or more, which brings the sum to 1.
    probabilities_.push_back(outside);
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return 0; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    // Held outside the lambda so that a gap still open when one call ends goes on in the next.
    uint32_t run = 0;
    const uint64_t lo = lo_, width = width_;
    const uint32_t t = classes_;
    return CountSamplesInOrder(source, N, stopped,
                               [&](const uint64_t* v, size_t n, uint64_t& left) {
                                 for (size_t i = 0; i < n; ++i) {
                                   // One comparison checks both ends: a value below lo wraps round
                                   // to a huge number. With lo = 2 and width = 2, 3 gives 1 and
                                   // passes, 1 gives 2^64 - 1 and fails.
                                   if (v[i] - lo < width) {
                                     ++counts[run < t ? run : t];
                                     run = 0;
                                     if (--left == 0) return;
                                   } else {
                                     ++run;
                                   }
                                 }
                               });
  }

 private:
  uint32_t classes_;
  uint64_t lo_ = 0, width_ = 0;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo GapTestInfo() {
  return {"gap",
          "the values outside [a, b) before the next one inside; gaps 0 .. t-1 and >= t",
          "short periods and dependence of the values in a narrow interval, such as the low "
          "bits of power-of-two LCGs (with --bits)",
          {{"from", 0, 0, 1, true, "a, the interval's start as a fraction of the range"},
           {"to", 0.0625L, 0, 1, true, "b, its end as a fraction of the range"},
           {"classes", 64, 1, 1 << 20, false, "t, the gaps counted one by one"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TGapTest>(args, range);
          }};
}
