/*
 * Tallies decimal digits drawn from a 32-bit and a 64-bit generator. The side-by-side runner
 * receives the sampling function together with the bin count and the text layout.
 */
#include "procedures/digit_distribution.h"

#include "platform/system_random.h"
#include "platform/truncating_loop.h"
#include "procedures/side_by_side.h"
#include "rng/lcg64.h"

namespace {

constexpr int32_t kDigitBins = 10;

}  // namespace

// Adds N draws from each generator to its own counts without clearing them. The two count arrays
// must not overlap, as __restrict promises the compiler.
RNGCHISQ_TRUNCATING_LOOP
void SampleDigits(int32_t N, TDrawPlace& place, uint32_t* __restrict counts32,
                  uint32_t* __restrict counts64) {
  uint32_t state32 = place.state32;  // locals, which the count stores cannot alias
  uint64_t state64 = place.state64;
  for (int32_t i = 0; i < N; ++i) {
    ++counts32[RandomBelowFrom(state32, kDigitBins)];
    ++counts64[Lcg64RangeFrom(state64, kDigitBins)];
  }
  // Without this write-back the next call from the same place would repeat these draws.
  place.state32 = state32;
  place.state64 = state64;
  place.drawn32 += static_cast<uint64_t>(N);
  place.drawn64 += static_cast<uint64_t>(N);
}

// Passes N, T, the seeds and the run options through unchanged; only the ten bins, the layout and
// the sampler are fixed here.
void DigitsTest(int32_t N, int32_t T, const TSeeds& seeds, const TLineSink& out,
                const TTrialObserver& observer, const TRunOptions& run) {
  const TSideBySideLayout layout{
      {"33 bitExpected      32 bit Observed     64 bit observed",
       "  32 bit    32 bit      64 bit    64 bit", " Expected  Observed    Expected  Observed"},
      "64 bit Chi-Squared  %10.4f,  Probability %10.4f"};
  RunSideBySide(kDigitBins, N, T, seeds, layout, SampleDigits, out, observer, run);
}
