#include "procedures/quantile_distribution.h"

#include <utility>
#include <vector>

#include "platform/system_random.h"
#include "platform/truncating_loop.h"
#include "procedures/side_by_side.h"
#include "rng/lcg64.h"

namespace {

constexpr int32_t kRange32 = 2147483647;            // 2^31 - 1
constexpr int64_t kRange64 = 9223372036854775807;   // 2^63 - 1

// The 32-bit value trunc(RandomFloat() * 2147483647.0): the state s times 2^-32 times 2^31 - 1
// has at most 63 significant bits, so the extended product is exact and its truncation is
// (s * (2^31 - 1)) >> 32, which is the generator's integer below 2^31 - 1.
inline uint64_t Draw32(uint32_t& state) { return RandomBelowFrom(state, kRange32); }

}  // namespace

TQuantileBins::TQuantileBins(int32_t bins)
    : B(bins),
      w32(kRange32 / bins),
      w64(kRange64 / bins) {}

namespace {

// N values of each generator from the place's states into the counts, a value in the top slice
// drawn again until one lands in a bin; moves the states on and returns how many values each
// side drew again. With kRecord their positions go to the place too: a loop that pays for its
// calls, which is run again only over the rare stretches that met the top slice.
template <bool kRecord>
RNGCHISQ_TRUNCATING_LOOP std::pair<uint64_t, uint64_t> DrawQuantiles(const TQuantileBins& bins, int32_t N,
                                            TDrawPlace& place, uint32_t* __restrict counts32,
                                            uint32_t* __restrict counts64) {
  const uint64_t top = static_cast<uint64_t>(bins.B);
  const uint64_t w32 = static_cast<uint64_t>(bins.w32);
  const uint64_t w64 = static_cast<uint64_t>(bins.w64);
  uint32_t state32 = place.state32;  // locals, which the count stores cannot alias
  uint64_t state64 = place.state64;
  uint64_t extra32 = 0, extra64 = 0;
  for (int32_t i = 0; i < N; ++i) {
    uint64_t bin32 = Draw32(state32) / w32;
    while (bin32 >= top) {
      if constexpr (kRecord) place.redrawn32.push_back(place.drawn32 + i + extra32);
      ++extra32;
      bin32 = Draw32(state32) / w32;
    }
    ++counts32[bin32];
    uint64_t bin64 = Lcg64RangeFrom(state64, kRange64) / w64;
    while (bin64 >= top) {
      if constexpr (kRecord) place.redrawn64.push_back(place.drawn64 + i + extra64);
      ++extra64;
      bin64 = Lcg64RangeFrom(state64, kRange64) / w64;
    }
    ++counts64[bin64];
  }
  place.state32 = state32;
  place.state64 = state64;
  return {extra32, extra64};
}

}  // namespace

void SampleQuantiles(const TQuantileBins& bins, int32_t N, TDrawPlace& place,
                     uint32_t* __restrict counts32, uint32_t* __restrict counts64) {
  const uint32_t start32 = place.state32;
  const uint64_t start64 = place.state64;
  const auto [extra32, extra64] = DrawQuantiles<false>(bins, N, place, counts32, counts64);
  if (extra32 + extra64 != 0) [[unlikely]] {
    std::vector<uint32_t> scratch(2 * static_cast<size_t>(bins.B));
    const uint32_t end32 = place.state32;
    const uint64_t end64 = place.state64;
    place.state32 = start32;
    place.state64 = start64;
    DrawQuantiles<true>(bins, N, place, scratch.data(), scratch.data() + bins.B);
    place.state32 = end32;
    place.state64 = end64;
  }
  place.drawn32 += static_cast<uint64_t>(N) + extra32;
  place.drawn64 += static_cast<uint64_t>(N) + extra64;
}

void QuantilesTest(int32_t B, int32_t N, int32_t T, const TSeeds& seeds, const TLineSink& out,
                   const TTrialObserver& observer, const TRunOptions& run) {
  const TSideBySideLayout layout{
      {"  32 bit    32 bit      64 bit    64 bit", " Expected  Observed    Expected  Observed"},
      "64 bit Chi-Squared  %10.4f,    Probability %10.4f"};
  const TQuantileBins bins(B);
  RunSideBySide(
      B, N, T, seeds, layout,
      [&bins](int32_t n, TDrawPlace& place, uint32_t* counts32, uint32_t* counts64) {
        SampleQuantiles(bins, n, place, counts32, counts64);
      },
      out, observer, run);
}
