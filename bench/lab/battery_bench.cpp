// The standard tier on named generators, every core (the anchor beside it is TestU01's
// SmallCrush on the same generator, run outside this program: see bench/README.md), and the
// time to make the same values alone on one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "lab/battery_run.h"
#include "lab/sources.h"

namespace {

const std::vector<std::string> kGenerators = {"mt19937", "ranlxd2", "taus2", "gfsr4", "randu",
                                              "pcg32"};

std::unique_ptr<TValueSource> Open(const std::string& name) {
  return OpenSource(ParseSourceSpec(name + "@1"), TStreamFormat{});
}

// The standard tier on one generator on every core.
void BM_StandardTier(benchmark::State& state) {
  const std::string& name = kGenerators[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) {
    const std::unique_ptr<TValueSource> source = Open(name);
    TBatteryControl control;
    control.jobs = 0;
    const TBatteryRun run = RunBattery({FindBatteryTier("standard")}, {source.get()}, control);
    benchmark::DoNotOptimize(run.done.size());
  }
}
BENCHMARK(BM_StandardTier)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Making the standard tier's values alone, on one core.
void BM_MakeStandardValues(benchmark::State& state) {
  const std::string& name = kGenerators[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  std::vector<uint64_t> block(1 << 16);
  for (auto _ : state) {
    const std::unique_ptr<TValueSource> source = Open(name);
    const uint64_t values =
        FindBatteryTier("standard")->length / static_cast<uint64_t>(ValueBytes(source->Range()));
    for (uint64_t done = 0; done < values; done += block.size())
      source->Fill(block.data(), block.size());
    benchmark::DoNotOptimize(block[0]);
  }
}
BENCHMARK(BM_MakeStandardValues)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
