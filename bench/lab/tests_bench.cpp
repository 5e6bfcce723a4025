// The lab's tests against bare loops that make the same values with the same generator (PCG's
// pcg32, inline) and classify them into the same cells, with no source, block or interface
// between; and the rank of a 4096 x 4096 matrix over GF(2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <pcg_random.hpp>
#include <vector>

#include "lab/generators.h"
#include "lab/lab_run.h"
#include "lab/tests/bit_stream.h"
#include "lab/tests/complexity_law.h"
#include "lab/tests/rank_law.h"
#include "lab/tests/test_support.h"

namespace {

// A run of one trial of N samples of a test with its defaults (and options given) on pcg32@1.
void Lab(benchmark::State& state, const std::string& test, const TTestArgs& options, uint64_t N,
         uint64_t valuesPerSample) {
  TLabParams params;
  params.test = test;
  // FindTest's result is dereferenced at once, so the name passed in must be one it finds.
  params.options = TestArgs(*FindTest(test), options);
  params.trials = 1;
  params.samples = N;
  for (auto _ : state) {
    // A fresh source is opened in each iteration, so every pass reads the same stream from seed 1,
    // and opening it counts in the time.
    const auto source = OpenGenerator("pcg32", 1);
    const TLabRun run = RunLab(params, {source.get()});
    benchmark::DoNotOptimize(run.sources[0].chiSquare[0]);
  }
  // Items are generator values, not samples, so that Lab and Bare rates compare directly even
  // between tests that take different numbers of values per sample.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * N * valuesPerSample));
}

// A bare loop: body(rng, counts) makes and counts one sample, N times.
template <class TBody>
void Bare(benchmark::State& state, uint64_t N, uint64_t valuesPerSample, size_t cells,
          TBody body) {
  // The counts are allocated once, outside the timed loop, and only zeroed per iteration. The body
  // indexes them unchecked, so cells must exceed the largest index it can form.
  std::vector<uint32_t> counts(cells);
  for (auto _ : state) {
    pcg32 rng(1);
    std::fill(counts.begin(), counts.end(), 0u);
    for (uint64_t s = 0; s < N; ++s) body(rng, counts.data());
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * N * valuesPerSample));
}

// The base amount of work, 4194304. Tests that use several values per sample mostly divide it by
// that number, to keep the draws per iteration near it.
constexpr uint64_t kN = 1 << 22;

void BM_WeightLab(benchmark::State& state) { Lab(state, "weight", {}, kN, 1); }
void BM_WeightBare(benchmark::State& state) {
  const TWeightClasses classes(32, TUInt128{1} << 32);
  // The lambda captures the raw table pointer, so classes must outlive the Bare call. The popcount
  // of a 32-bit word runs from 0 to 32 and indexes this table.
  const int* of = classes.of.data();
  Bare(state, kN, 1, 32, [of](pcg32& rng, uint32_t* c) { ++c[of[std::popcount(rng())]]; });
}

void BM_WeightPairsLab(benchmark::State& state) { Lab(state, "weight-pairs", {}, kN, 2); }
void BM_WeightPairsBare(benchmark::State& state) {
  const TWeightClasses classes(32, TUInt128{1} << 32);
  const int* of = classes.of.data();
  const auto k = static_cast<uint32_t>(classes.count);
  // The pair of classes becomes one row-major index: with k = 10, classes 3 and 4 give cell 34.
  // The 32 * 32 counts are room for k up to 32; only the first k * k are used.
  Bare(state, kN, 2, 32 * 32, [of, k](pcg32& rng, uint32_t* c) {
    const uint32_t first = static_cast<uint32_t>(of[std::popcount(rng())]);
    ++c[first * k + static_cast<uint32_t>(of[std::popcount(rng())])];
  });
}

void BM_GapLab(benchmark::State& state) { Lab(state, "gap", {}, kN / 16, 16); }
void BM_GapBare(benchmark::State& state) {
  // A draw below 2^28 has chance 1/16 and ends the gap, so a sample takes 16 draws on average; the
  // item count rests on that mean. Gaps of 64 or more share the last of the 65 cells.
  Bare(state, kN / 16, 16, 65, [](pcg32& rng, uint32_t* c) {
    uint32_t run = 0;
    while (rng() >= (1u << 28)) ++run;
    ++c[run < 64 ? run : 64];
  });
}

void BM_MaxLab(benchmark::State& state) { Lab(state, "max", {}, kN / 8, 8); }
void BM_MaxBare(benchmark::State& state) {
  // The top 8 bits of the largest of eight draws pick one of 256 equal slices: a maximum of
  // 0x80000000 falls in cell 128.
  Bare(state, kN / 8, 8, 256, [](pcg32& rng, uint32_t* c) {
    uint32_t largest = rng();
    for (int i = 1; i < 8; ++i) largest = std::max(largest, static_cast<uint32_t>(rng()));
    ++c[largest >> 24];
  });
}

void BM_PokerLab(benchmark::State& state) { Lab(state, "poker", {}, kN / 5, 5); }
void BM_PokerBare(benchmark::State& state) {
  // Each draw's top 4 bits set one of 16 flags, so repeats vanish and the popcount is the number
  // of distinct values. The hand 3, 3, 7, 9, 7 sets three flags and goes to cell 2.
  Bare(state, kN / 5, 5, 5, [](pcg32& rng, uint32_t* c) {
    uint32_t seen = 0;
    for (int i = 0; i < 5; ++i) seen |= 1u << (rng() >> 28);
    ++c[std::popcount(seen) - 1];
  });
}

void BM_CouponsLab(benchmark::State& state) { Lab(state, "coupons", {}, kN / 22, 22); }
void BM_CouponsBare(benchmark::State& state) {
  // Draws of 3 bits go on until all eight flags are set (255). That takes 8 * (1 + 1/2 + ... +
  // 1/8), about 21.7 draws, hence the 22. At least 8 draws are needed, so lengths 8 to 39 take
  // cells 0 to 31, and 40 or more take cell 32.
  Bare(state, kN / 22, 22, 33, [](pcg32& rng, uint32_t* c) {
    uint32_t seen = 0, length = 0;
    while (seen != 255) {
      seen |= 1u << (rng() >> 29);
      ++length;
    }
    ++c[(length < 40 ? length : 40) - 8];
  });
}

void BM_PermutationsLab(benchmark::State& state) { Lab(state, "permutations", {}, kN / 5, 5); }
void BM_PermutationsBare(benchmark::State& state) {
  Bare(state, kN / 5, 5, 121, [](pcg32& rng, uint32_t* c) {
    uint32_t v[5];
    for (uint32_t& x : v) x = rng();
    uint32_t cell = 0;
    bool tied = false;
    // Builds the rank of the ordering in mixed radix: digit i counts the later values smaller than
    // v[i] and lies in 0 to 4 - i. Falling values give digits 4, 3, 2, 1, 0 and cell 4, 19, 59,
    // 119, 119, the highest rank. Any tie overrides the rank with cell 120.
    for (uint32_t i = 0; i < 5; ++i) {
      uint32_t smaller = 0;
      for (uint32_t j = i + 1; j < 5; ++j) {
        smaller += v[j] < v[i];
        tied |= v[j] == v[i];
      }
      cell = cell * (5 - i) + smaller;
    }
    ++c[tied ? 120 : cell];
  });
}

void BM_CollisionsLab(benchmark::State& state) { Lab(state, "collisions", {}, 256, 16384); }
void BM_CollisionsBare(benchmark::State& state) {
  // One bit for each of the 2^24 cells, 2 MiB in all. It must be all zero when a sample starts.
  std::vector<uint64_t> hit((1 << 24) / 64, 0);
  std::vector<uint32_t> cells(16384);
  Bare(state, 256, 16384, 64, [&](pcg32& rng, uint32_t* c) {
    uint32_t collisions = 0;
    for (uint32_t& cell : cells) {
      cell = rng() >> 8;
      const uint64_t bit = uint64_t{1} << (cell & 63);
      collisions += (hit[cell >> 6] & bit) != 0;
      hit[cell >> 6] |= bit;
    }
    // Clears only the words this sample touched, at most 16384 of 262144, which is enough because
    // no other bits were set.
    for (uint32_t cell : cells) hit[cell >> 6] = 0;
    ++c[std::min(collisions, 63u)];
  });
}

void BM_BirthdayLab(benchmark::State& state) { Lab(state, "birthday", {}, 256, 8192); }
void BM_BirthdayBare(benchmark::State& state) {
  std::vector<uint64_t> days(4096), spacings(4096);
  // Each day joins two 16-bit halves into a number below 2^32, which is why 4096 days cost 8192
  // values. The first half is drawn in its own statement because the operands of + have no fixed
  // order.
  Bare(state, 256, 8192, 64, [&](pcg32& rng, uint32_t* c) {
    for (uint64_t& day : days) {
      const uint64_t first = rng() >> 16;
      day = first * 65536 + (rng() >> 16);
    }
    std::sort(days.begin(), days.end());
    for (size_t i = 0; i + 1 < days.size(); ++i) spacings[i] = days[i + 1] - days[i];
    // The last spacing wraps round the end of the year to the first day, so the 4096 spacings add
    // up to 2^32.
    spacings.back() = days[0] + ((uint64_t{1} << 32) - days.back());
    std::sort(spacings.begin(), spacings.end());
    uint32_t repeated = 0;
    // After sorting, equal spacings are neighbours; a value that occurs three times adds two.
    for (size_t i = 1; i < spacings.size(); ++i) repeated += spacings[i] == spacings[i - 1];
    ++c[std::min(repeated, 63u)];
  });
}

void BM_RankLab(benchmark::State& state) { Lab(state, "rank", {}, 8192, 128); }
void BM_RankBare(benchmark::State& state) {
  std::vector<uint64_t> matrix(64);
  // All 64 rows are refilled for each sample, two draws a row, high half first. The cell is the
  // rank deficiency, with 3 or more pooled in the last.
  Bare(state, 8192, 128, 4, [&](pcg32& rng, uint32_t* c) {
    for (uint64_t& row : matrix) {
      const uint64_t high = rng();
      row = high << 32 | rng();
    }
    ++c[std::min<uint32_t>(64 - RankGF2(matrix.data(), 64, 64), 3)];
  });
}

void BM_ComplexityLab(benchmark::State& state) { Lab(state, "complexity", {}, 1024, 32); }
void BM_ComplexityBare(benchmark::State& state) {
  std::vector<uint8_t> bits(1000);
  Bare(state, 1024, 32, 7, [&](pcg32& rng, uint32_t* c) {
    uint32_t word = 0;
    for (uint32_t j = 0; j < 1000; ++j) {
      // A new word is drawn every 32 bits and read from its top bit down. 1000 bits take 32 words,
      // and the last gives only its top 8 bits.
      if (j % 32 == 0) word = rng();
      bits[j] = (word >> (31 - j % 32)) & 1;
    }
    ++c[ComplexityClass(1000, LinearComplexity(bits))];
  });
}

// The rank of a random 4096 x 4096 matrix: the elimination alone, on a fresh copy each time.
void BM_Rank4096(benchmark::State& state) {
  const uint32_t L = 4096;
  std::vector<uint64_t> random(size_t{L} * L / 64), work;
  pcg64 rng(1);
  for (uint64_t& w : random) w = rng();
  for (auto _ : state) {
    // RankGF2 gets a mutable buffer, so the matrix is restored before each call. The copy is
    // inside the timed loop, but work keeps its storage after the first pass.
    work = random;
    benchmark::DoNotOptimize(RankGF2(work.data(), L, L));
  }
}

}  // namespace

// Each Lab run is registered just before its Bare twin, so the two stand next to each other in the
// report.
BENCHMARK(BM_WeightLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightPairsLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightPairsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GapLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GapBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PokerLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PokerBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouponsLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouponsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PermutationsLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PermutationsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionsLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BirthdayLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BirthdayBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexityLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexityBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank4096)->Unit(benchmark::kMillisecond);
