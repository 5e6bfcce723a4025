// rank: an L x L matrix over GF(2) from L^2 successive bits (rows in order, each row's bits in
// order), counted by its rank: L, L - 1, L - 2, or L - 3 and below (Marsaglia's binary rank
// test). For a random matrix P(rank r) = 2^(r (2L - r) - L^2) prod_{i<r} (1 - 2^(i-L))^2 /
// (1 - 2^(i-r)). The elimination works on 64 columns a word.

#include <algorithm>
#include <cmath>
#include <utility>

#include "lab/tests/bit_stream.h"
#include "lab/tests/rank_law.h"
#include "lab/tests/test_support.h"
#include "lab/tests/tests.h"

namespace {

class TRankTest final : public TLabTest {
 public:
  TRankTest(const TTestArgs& args, const TValueRange& range)
      : L_(static_cast<uint32_t>(args.at("size"))),
        k_(RequireBits("rank", range)),
        probabilities_(RankClasses(L_)) {}

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return ValuesForBits(uint64_t{L_} * L_, k_); }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint64_t k = UnitsPerSample(), bits = uint64_t{L_} * L_;
    const uint64_t rowWords = (L_ + 63) / 64;
    std::vector<uint64_t> stream((bits + 63) / 64), matrix(rowWords * L_);
    return CountFixedSamples(source, k, N, stopped, [&](const uint64_t* v, size_t samples) {
      for (size_t s = 0; s < samples; ++s, v += k) {
        PackBits(v, k_, bits, stream.data());
        if (L_ % 64 == 0) {
          matrix.swap(stream);
        } else {
          for (uint32_t r = 0; r < L_; ++r)
            CopyBits(stream.data(), uint64_t{r} * L_, L_, matrix.data() + r * rowWords);
        }
        const uint32_t rank = RankGF2(matrix.data(), L_, L_);
        ++counts[std::min<uint32_t>(L_ - rank, 3)];
        if (L_ % 64 == 0) matrix.swap(stream);
      }
    });
  }

 private:
  uint32_t L_;
  int k_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTestInfo RankTestInfo() {
  return {"rank",
          "an L x L matrix over GF(2) from successive bits; ranks L, L-1, L-2, <= L-3",
          "linear dependence of the bits over GF(2): shift-register, Tausworthe, xorshift and "
          "Mersenne-Twister-like generators",
          {{"size", 64, 4, 8192, false, "L, the matrix's rows and columns"}},
          [](const TTestArgs& args, const TValueRange& range) -> std::unique_ptr<TLabTest> {
            return std::make_unique<TRankTest>(args, range);
          }};
}
