// The lab's runs on several workers against the same run on one: the bytes view of a 1 GiB file
// in the page cache, and a bins run of a generator that jumps ahead (so its trials split) and
// of one read in order beside it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lab/lab_run.h"
#include "lab/sources.h"

namespace {

constexpr uint64_t kFileBytes = uint64_t{1} << 30;

// A file of fixed pseudo-random bytes, written once and then read from the page cache.
const std::string& DataFile() {
  static const std::string path = [] {
    const std::string p = "/tmp/rngchisq_parallel_bench_" + std::to_string(getpid()) + ".bin";
    std::vector<uint64_t> words(1 << 20);
    uint64_t x = 88172645463325252u;
    std::ofstream out(p, std::ios::binary);
    for (uint64_t written = 0; written < kFileBytes; written += 8 * words.size()) {
      for (uint64_t& w : words) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        w = x;
      }
      out.write(reinterpret_cast<const char*>(words.data()),
                static_cast<std::streamsize>(8 * words.size()));
    }
    std::atexit([] { std::remove(DataFile().c_str()); });
    return p;
  }();
  return path;
}

void Run(benchmark::State& state, const std::vector<std::string>& names, const TLabParams& params,
         uint64_t bytesPerRun) {
  std::vector<std::unique_ptr<TValueSource>> owned;
  for (auto _ : state) {
    state.PauseTiming();
    owned.clear();
    std::vector<TValueSource*> sources;
    for (const std::string& name : names) {
      owned.push_back(OpenSource(ParseSourceSpec(name), TStreamFormat{}));
      sources.push_back(owned.back().get());
    }
    state.ResumeTiming();
    TLabControl control;
    control.jobs = static_cast<unsigned>(state.range(0));
    const TLabRun run = RunLab(params, sources, control);
    benchmark::DoNotOptimize(run.sources[0].chiSquare.back());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerRun));
}

void BM_BytesOfFile(benchmark::State& state) {
  TLabParams params;
  params.view = TLabView::Bytes;
  params.trials = 1;
  params.samples = kFileBytes;
  Run(state, {DataFile()}, params, kFileBytes);
}

void BM_BinsOfJumpingGenerator(benchmark::State& state) {
  TLabParams params;
  params.bins = 16;
  params.trials = 64;
  params.samples = 1 << 20;
  Run(state, {"pcg64@1"}, params, 8ull * 64 << 20);
}

void BM_BinsOfTwoGeneratorsReadInOrder(benchmark::State& state) {
  TLabParams params;
  params.bins = 16;
  params.trials = 32;
  params.samples = 1 << 20;
  Run(state, {"gfsr4@1", "std_mt19937_64@1"}, params, 8ull * 64 << 20);
}

void Jobs(benchmark::internal::Benchmark* b) {
  const int all = static_cast<int>(std::thread::hardware_concurrency());
  for (int jobs : {1, 2, 4, 8})
    if (jobs <= all) b->Arg(jobs);
  if (all != 1 && all != 2 && all != 4 && all != 8) b->Arg(all);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BytesOfFile)->Apply(Jobs);
BENCHMARK(BM_BinsOfJumpingGenerator)->Apply(Jobs);
BENCHMARK(BM_BinsOfTwoGeneratorsReadInOrder)->Apply(Jobs);

}  // namespace
