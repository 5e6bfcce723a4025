// The sampling loops of the digit and quantile tests against bare loops doing only the same
// arithmetic, and whole full-size runs (1000 trials of 100000 samples) on 1, 2, 4, 8 and all
// cores.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/system_random.h"
#include "platform/truncating_loop.h"
#include "procedures/digit_distribution.h"
#include "procedures/quantile_distribution.h"
#include "rng/lcg64.h"

namespace {

constexpr int32_t kSamples = 100000;
constexpr uint64_t kMultiplier64 = 6364136223846793005u;
constexpr uint32_t kMultiplier32 = 134775813u;

// The state as an exact extended value in [0, 1): loaded signed with 2^63 added back.
inline long double Unit64(uint64_t s) {
  return (static_cast<long double>(static_cast<int64_t>(s ^ (uint64_t{1} << 63))) + 0x1p63L) *
         0x1p-64L;
}

void SetPerSample(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_SampleDigits(benchmark::State& state) {
  std::vector<uint32_t> counts32(10), counts64(10);
  TDrawPlace place;
  place.state32 = 1u;
  place.state64 = 1u;
  for (auto _ : state) {
    SampleDigits(kSamples, place, counts32.data(), counts64.data());
    benchmark::DoNotOptimize(counts32.data());
    benchmark::DoNotOptimize(counts64.data());
  }
  SetPerSample(state);
}
BENCHMARK(BM_SampleDigits);

// Only the arithmetic of the digit loop, on local states.
RNGCHISQ_TRUNCATING_LOOP void BM_BareDigits(benchmark::State& state) {
  uint32_t counts32[10] = {}, counts64[10] = {};
  uint32_t s32 = 1;
  uint64_t s64 = 1;
  for (auto _ : state) {
    for (int32_t i = 0; i < kSamples; ++i) {
      s32 = s32 * kMultiplier32 + 1u;
      ++counts32[(static_cast<uint64_t>(s32) * 10) >> 32];
      s64 = s64 * kMultiplier64 + 1u;
      const long double x = Unit64(s64);
      ++counts64[static_cast<int64_t>(x * 10.0L)];
    }
    benchmark::DoNotOptimize(counts32);
    benchmark::DoNotOptimize(counts64);
  }
  SetPerSample(state);
}
BENCHMARK(BM_BareDigits);

void BM_SampleQuantiles(benchmark::State& state) {
  const int32_t B = static_cast<int32_t>(state.range(0));
  const TQuantileBins bins(B);
  std::vector<uint32_t> counts32(B), counts64(B);
  TDrawPlace place;
  place.state32 = 1u;
  place.state64 = 1u;
  for (auto _ : state) {
    SampleQuantiles(bins, kSamples, place, counts32.data(), counts64.data());
    benchmark::DoNotOptimize(counts32.data());
    benchmark::DoNotOptimize(counts64.data());
  }
  SetPerSample(state);
}
BENCHMARK(BM_SampleQuantiles)->Arg(10)->Arg(100);

// Only the arithmetic of the quantile loop, on local states.
RNGCHISQ_TRUNCATING_LOOP void BM_BareQuantiles(benchmark::State& state) {
  const int32_t B = static_cast<int32_t>(state.range(0));
  const uint64_t w32 = 2147483647u / B;
  const uint64_t w64 = 9223372036854775807u / B;
  std::vector<uint32_t> counts32(B + 1), counts64(B + 1);  // room for the top slice
  uint32_t s32 = 1;
  uint64_t s64 = 1;
  for (auto _ : state) {
    for (int32_t i = 0; i < kSamples; ++i) {
      s32 = s32 * kMultiplier32 + 1u;
      ++counts32[((static_cast<uint64_t>(s32) * 2147483647u) >> 32) / w32];
      s64 = s64 * kMultiplier64 + 1u;
      const long double x = Unit64(s64);
      ++counts64[static_cast<uint64_t>(static_cast<int64_t>(x * 9223372036854775807.0L)) / w64];
    }
    benchmark::DoNotOptimize(counts32.data());
    benchmark::DoNotOptimize(counts64.data());
  }
  SetPerSample(state);
}
BENCHMARK(BM_BareQuantiles)->Arg(10)->Arg(100);

const TSeeds kSeeds{1u, 1u};
const TLineSink kDiscard = [](const std::string& line) { benchmark::DoNotOptimize(line.data()); };

// Whole runs on J workers (the argument; 0 for one per core), in real time: the speed-up of
// J workers is the ratio of the one-worker time to theirs. The CPU time is that of all the
// process's threads, so its ratio to the one-worker CPU time shows the work the split adds.
void OnEachNumberOfJobs(benchmark::internal::Benchmark* b) {
  b->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0);
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
}

void BM_WholeDigitsRun(benchmark::State& state) {
  const TRunOptions run{static_cast<unsigned>(state.range(0)), nullptr};
  for (auto _ : state) DigitsTest(kSamples, 1000, kSeeds, kDiscard, {}, run);
}
BENCHMARK(BM_WholeDigitsRun)->Apply(OnEachNumberOfJobs);

void BM_WholeQuantilesRun(benchmark::State& state) {
  const TRunOptions run{static_cast<unsigned>(state.range(0)), nullptr};
  for (auto _ : state) QuantilesTest(10, kSamples, 1000, kSeeds, kDiscard, {}, run);
}
BENCHMARK(BM_WholeQuantilesRun)->Apply(OnEachNumberOfJobs);

}  // namespace
