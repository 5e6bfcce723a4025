// complexity: the linear complexity of M successive bits (Berlekamp-Massey), in the seven
// classes of its deviation from M / 2 (as in NIST SP 800-22's linear complexity test), with the
// exact law of the complexity of random sequences.

#include "lab/tests/bit_stream.h"
#include "lab/tests/complexity_law.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

class TComplexityTest final : public TLabTest {
 public:
  TComplexityTest(const TTestArgs& args, const TValueRange& range)
      : M_(static_cast<uint32_t>(args.at("length"))),
        k_(RequireBits("complexity", range)),
        probabilities_(ComplexityClasses(M_)) {}

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return ValuesForBits(M_, k_); }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint64_t k = UnitsPerSample();
    std::vector<uint64_t> words((M_ + 63) / 64);
    std::vector<uint8_t> bits(M_);
    return CountFixedSamples(source, k, N, stopped, [&](const uint64_t* v, size_t samples) {
      for (size_t s = 0; s < samples; ++s, v += k) {
        PackBits(v, k_, M_, words.data());
        for (uint32_t j = 0; j < M_; ++j) bits[j] = (words[j / 64] >> (63 - j % 64)) & 1;
        ++counts[ComplexityClass(M_, LinearComplexity(bits))];
      }
    });
  }

 private:
  uint32_t M_;
  int k_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo ComplexityTestInfo() {
  return {"complexity",
          "the linear complexity of M bits, seven classes of its deviation from M/2",
          "bits made by a short linear recurrence over GF(2): shift-register and Tausworthe "
          "generators, xorshift",
          {{"length", 1000, 16, 65536, false, "M, the bits of a sample"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TComplexityTest>(args, range);
          }};
}
