// The lab's counting against bare loops over the same input, and against ent.
//   bytes of a file in the page cache: the lab, a bare block-read-and-count loop, ent
//   bins, pairs, triples from a generator (GSL's mt19937, PCG's pcg32): the lab, a bare loop
//   calling it and counting
//   bins, pairs, triples from a stream: the lab, a bare block-read, decode and count loop

#define HAVE_INLINE  // gsl_rng_get inline, as the lab calls a generator
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gsl/gsl_rng.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pcg_random.hpp>
#include <string>
#include <vector>

#include "lab/generators.h"
#include "lab/lab_run.h"
#include "lab/sources.h"

namespace {

constexpr uint64_t kFileBytes = uint64_t{1} << 26;  // 64 MiB
constexpr uint64_t kValues = uint64_t{1} << 24;     // values per generator or stream run
constexpr uint32_t kBins = 16;

// A file of fixed pseudo-random bytes, written once and then read from the page cache.
const std::string& DataFile() {
  static const std::string path = [] {
    const std::string p = "/tmp/rngchisq_lab_bench_" + std::to_string(getpid()) + ".bin";
    std::vector<uint64_t> words(kFileBytes / 8);
    uint64_t x = 88172645463325252u;
    for (uint64_t& w : words) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      w = x;
    }
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(kFileBytes));
    std::atexit([] { std::remove(DataFile().c_str()); });
    return p;
  }();
  return path;
}

TLabView ViewOf(int64_t k) {
  return k == 1 ? TLabView::Bins : k == 2 ? TLabView::Pairs : TLabView::Triples;
}

void LabRun(benchmark::State& state, const TSourceSpec& spec, TLabView view, uint64_t samples) {
  TLabParams params;
  params.view = view;
  params.bins = kBins;
  params.trials = 1;
  params.samples = samples;
  for (auto _ : state) {
    const auto source = OpenSource(spec, TStreamFormat{});
    const TLabRun run = RunLab(params, {source.get()});
    benchmark::DoNotOptimize(run.sources[0].chiSquare[0]);
  }
}

// Reads the file in blocks of 1 MiB and hands each block to count.
template <class TCount>
void ReadBlocks(const std::string& path, TCount count) {
  const int fd = open(path.c_str(), O_RDONLY);
  std::vector<uint8_t> buffer(size_t{1} << 20);
  ssize_t got;
  while ((got = read(fd, buffer.data(), buffer.size())) > 0) count(buffer.data(), static_cast<size_t>(got));
  close(fd);
}

void BM_BytesLab(benchmark::State& state) {
  LabRun(state, {TSourceSpec::TKind::Stream, DataFile(), {}}, TLabView::Bytes, kFileBytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_BytesBare(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint32_t> counts(256);
    ReadBlocks(DataFile(), [&](const uint8_t* bytes, size_t n) {
      for (size_t i = 0; i < n; ++i) ++counts[bytes[i]];
    });
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_BytesEnt(benchmark::State& state) {
  const std::string command = "/usr/bin/ent '" + DataFile() + "' > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_GslLab(benchmark::State& state) {
  const int64_t k = state.range(0);
  LabRun(state, {TSourceSpec::TKind::Generator, "mt19937", 1}, ViewOf(k), kValues / k);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

void BM_Pcg32Lab(benchmark::State& state) {
  const int64_t k = state.range(0);
  LabRun(state, {TSourceSpec::TKind::Generator, "pcg32", 1}, ViewOf(k), kValues / k);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

// Calls a 32-bit generator and counts, with the cell of each sample from the top bits.
template <class TNext>
void CountBare(benchmark::State& state, TNext next) {
  const int64_t k = state.range(0);
  std::vector<uint32_t> counts(uint64_t{1} << (4 * k));
  for (uint64_t i = 0; i < kValues / k; ++i) {
    uint64_t cell = 0;
    for (int64_t j = 0; j < k; ++j) cell = cell * kBins + ((uint64_t{next()} * kBins) >> 32);
    ++counts[cell];
  }
  benchmark::DoNotOptimize(counts.data());
}

void BM_GslBare(benchmark::State& state) {
  for (auto _ : state) {
    gsl_rng* rng = gsl_rng_alloc(gsl_rng_mt19937);
    gsl_rng_set(rng, 1);
    CountBare(state, [rng] { return static_cast<uint32_t>(gsl_rng_get(rng)); });
    gsl_rng_free(rng);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

void BM_Pcg32Bare(benchmark::State& state) {
  for (auto _ : state) {
    pcg32 rng(1);
    CountBare(state, [&rng] { return rng(); });
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

void BM_StreamLab(benchmark::State& state) {
  const int64_t k = state.range(0);
  LabRun(state, {TSourceSpec::TKind::Stream, DataFile(), {}}, ViewOf(k), kValues / k);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

// Reads 32-bit words in blocks and counts, with the cell of each sample from the top bits.
void BM_StreamBare(benchmark::State& state) {
  const int64_t k = state.range(0);
  const uint64_t cells = uint64_t{1} << (4 * k);
  for (auto _ : state) {
    std::vector<uint32_t> counts(cells);
    uint64_t values = 0;
    const int fd = open(DataFile().c_str(), O_RDONLY);
    std::vector<uint8_t> buffer(size_t{1} << 20);
    while (values < kValues) {
      const ssize_t got = read(fd, buffer.data(), buffer.size());
      if (got <= 0) break;
      const size_t words = std::min<uint64_t>(static_cast<size_t>(got) / 4, kValues - values);
      for (size_t i = 0; i + k <= words; i += k) {
        uint64_t cell = 0;
        for (int64_t j = 0; j < k; ++j) {
          uint32_t w;
          std::memcpy(&w, buffer.data() + 4 * (i + j), 4);
          cell = cell * kBins + ((uint64_t{w} * kBins) >> 32);
        }
        ++counts[cell];
      }
      values += words;
    }
    close(fd);
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kValues));
}

BENCHMARK(BM_BytesLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesEnt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GslLab)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GslBare)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcg32Lab)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcg32Bare)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamLab)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamBare)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
