// Products, powers and sums next to GMP on the same operands. Items are group multiply-adds
// (schoolbook forms) so that the rate shows how close the inner loop runs to one per cycle.

#include <benchmark/benchmark.h>

#include "bench/bigint/operands.h"

namespace {

// Group multiply-adds of a schoolbook product of two operands of the given digits.
int64_t ProductSteps(const TInteger& a, const TInteger& b) {
  // Counts pairs of fDigits elements, not of decimal digits: each group of one operand meets each
  // group of the other once. The casts keep the product signed, as the benchmark's item counter
  // is.
  return static_cast<int64_t>(a.fDigits.size()) * static_cast<int64_t>(b.fDigits.size());
}

void BM_Mult(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  for (auto _ : state) {
    // Mult replaces its left operand by the product, so each iteration starts from a fresh copy;
    // without it x would grow from one iteration to the next. The copy is inside the timed region.
    TInteger x = a.ours;
    x.Mult(b.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
  state.SetItemsProcessed(state.iterations() * ProductSteps(a.ours, b.ours));
}

// Sets no item rate, because ProductSteps counts the steps of the schoolbook form only; compare
// the times with BM_Mult and BM_GmpMul, which use the same seeds.
void BM_FastMult(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  for (auto _ : state) {
    TInteger x = a.ours;
    x.FastMult(b.ours);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpMul(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  // Kept outside the loop, so once the first product has sized its storage, later iterations write
  // into the same memory.
  TMpz x;
  for (auto _ : state) {
    mpz_mul(x.get(), a.gmp.get(), b.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_OperatorMultiply(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  for (auto _ : state) {
    // The operator leaves both operands alone and returns a new object, so no copy of a is needed
    // first.
    const TInteger x = a.ours * b.ours;
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

// 7^e with e chosen for a result of the given digits.
int64_t SevenExponent(int64_t digits) {
  // 0.84509804 is log10(7), and 7^e has floor(e * log10(7)) + 1 digits. For 100 digits, 100 /
  // 0.84509804 = 118.3 is cut to 118, and 118 * 0.84509804 = 99.7 gives 100 digits.
  return static_cast<int64_t>(static_cast<double>(digits) / 0.84509804);
}

void BM_Pow(benchmark::State& state) {
  const int64_t e = SevenExponent(state.range(0));
  for (auto _ : state) {
    // Pow overwrites the base, so it is set back to 7 each time.
    TInteger x(7);
    x.Pow(e);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpPow(benchmark::State& state) {
  const auto e = static_cast<unsigned long>(SevenExponent(state.range(0)));
  TMpz x;
  for (auto _ : state) {
    mpz_ui_pow_ui(x.get(), 7, e);
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_Square(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  for (auto _ : state) {
    TInteger x = a.ours;
    x.Square();
    benchmark::DoNotOptimize(x.fDigits.data());
  }
  const auto n = static_cast<int64_t>(a.ours.fDigits.size());
  // A square needs each cross product only once: 4 groups take 4 * 5 / 2 = 10 multiply-adds, not
  // 16. The product n * (n + 1) is even, so the halving is exact.
  state.SetItemsProcessed(state.iterations() * n * (n + 1) / 2);
}

void BM_FastSquare(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  for (auto _ : state) {
    TInteger x = a.ours;
    x.FastSquare();
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpSquare(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  TMpz x;
  for (auto _ : state) {
    // Passing the same number twice lets GMP take its squaring path.
    mpz_mul(x.get(), a.gmp.get(), a.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_Add(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  // Unlike the products, the sum accumulates in one x across iterations, since a copy per
  // iteration would cost about as much as the addition being timed.
  TInteger x = a.ours;
  for (auto _ : state) {
    x.Add(b.ours);  // grows by one digit every ten iterations or so: negligible
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpAdd(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 1);
  const TBenchOperand b(state.range(0), 2);
  TMpz x(a.text);
  for (auto _ : state) {
    mpz_add(x.get(), x.get(), b.gmp.get());
    benchmark::DoNotOptimize(x.get());
  }
}

BENCHMARK(BM_Mult) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastMult) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMul) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OperatorMultiply) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pow) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPow) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastSquare) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpSquare) BIGINT_BENCH_LARGE_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Add) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpAdd) BIGINT_BENCH_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
