// The long division next to GMP: a dividend of 2n digits by a divisor of n digits. Its other
// anchor is the schoolbook product of n by n digits (BM_Mult, in multiply_bench.cpp), which
// does as many group products; ratio_table.py sets the two side by side.

#include <benchmark/benchmark.h>

#include "bench/bigint/operands.h"

namespace {

void BM_DivideRem(benchmark::State& state) {
  const TBenchOperand x(2 * state.range(0), 11);
  const TBenchOperand y(state.range(0), 12);
  TInteger remain;
  for (auto _ : state) {
    TInteger q = x.ours;
    q.DivideRem(y.ours, remain);
    benchmark::DoNotOptimize(q.fDigits.data());
  }
}

void BM_GmpDivideRem(benchmark::State& state) {
  const TBenchOperand x(2 * state.range(0), 11);
  const TBenchOperand y(state.range(0), 12);
  TMpz q, r;
  for (auto _ : state) {
    mpz_tdiv_qr(q.get(), r.get(), x.gmp.get(), y.gmp.get());
    benchmark::DoNotOptimize(q.get());
  }
}

}  // namespace

BENCHMARK(BM_DivideRem)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GmpDivideRem)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
