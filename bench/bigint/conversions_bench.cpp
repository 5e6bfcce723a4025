// Decimal text in both directions, next to GMP on the same values.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bigint/operands.h"

namespace {

// The text is made before the timed loop, so only its conversion is measured. DoNotOptimize keeps
// the compiler from dropping a result that nothing else reads.
void BM_AssignDecimal(benchmark::State& state) {
  const std::string text = RandomDecimal(state.range(0), 3);
  TInteger x;
  for (auto _ : state) {
    x.Assign(text);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpSetStr(benchmark::State& state) {
  const std::string text = RandomDecimal(state.range(0), 3);
  TMpz x;
  for (auto _ : state) {
    mpz_set_str(x.get(), text.c_str(), 10);
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_ConvertToDecimal(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 3);
  for (auto _ : state) {
    std::string text = a.ours.ConvertToDecimalString(false);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_GmpGetStr(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 3);
  // mpz_get_str needs two characters beyond the digits, for a sign and the closing zero. The
  // buffer is allocated once, whereas the benchmark above gets a new string in each pass.
  std::vector<char> buffer(static_cast<size_t>(state.range(0)) + 2);
  for (auto _ : state) {
    mpz_get_str(buffer.data(), 10, a.gmp.get());
    benchmark::DoNotOptimize(buffer.data());
  }
}

// BIGINT_BENCH_SIZES follows without an arrow, so the macro has to bring its own.
BENCHMARK(BM_AssignDecimal) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpSetStr) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertToDecimal) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpGetStr) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
