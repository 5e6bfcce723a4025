// Square and cube roots and the factorial next to GMP.

#include <benchmark/benchmark.h>

#include "bench/bigint/operands.h"

namespace {

void BM_Sqroot(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 31);
  for (auto _ : state) {
    TInteger x = a.ours;
    // The root replaces x, hence the fresh copy; a second call on the same x would take the root
    // of a root.
    x.Sqroot();
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpSqroot(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 31);
  TMpz x;
  for (auto _ : state) {
    // Gives the integer part of the root, about half as long as the operand: 50 digits for 100.
    mpz_sqrt(x.get(), a.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_CubeRoot(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 32);
  for (auto _ : state) {
    TInteger x = a.ours;
    x.NRoot(3);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpCubeRoot(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 32);
  TMpz x;
  for (auto _ : state) {
    // The return value, which tells whether the root was exact, is not needed here.
    mpz_root(x.get(), a.gmp.get(), 3);
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_Factorial(benchmark::State& state) {
  for (auto _ : state) {
    // The argument is n itself, not a digit count, and Factorial replaces it by n!, so x is
    // rebuilt in each iteration.
    TInteger x(state.range(0));
    x.Factorial();
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpFactorial(benchmark::State& state) {
  TMpz x;
  for (auto _ : state) {
    mpz_fac_ui(x.get(), static_cast<unsigned long>(state.range(0)));
    benchmark::DoNotOptimize(x.get());
  }
}

}  // namespace

BENCHMARK(BM_Sqroot)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpSqroot)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CubeRoot)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpCubeRoot)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
// These are values of n, so the results are far longer than the arguments suggest: 10000! already
// has 35660 digits.
BENCHMARK(BM_Factorial)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmpFactorial)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
