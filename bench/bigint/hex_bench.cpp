// The hexadecimal conversions next to GMP's base-16 text, at n decimal digits.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bigint/operands.h"

namespace {

std::string GmpHex(const TMpz& z) {
  // For base 16 the size is the exact digit count, without the sign and the closing zero, hence
  // the + 2.
  std::vector<char> buffer(mpz_sizeinbase(z.get(), 16) + 2);
  mpz_get_str(buffer.data(), 16, z.get());
  // The characters are copied into the returned string before the buffer is destroyed.
  return buffer.data();
}

void BM_AssignHex(benchmark::State& state) {
  // GMP writes the text for both parsers, so the two read the same input.
  const std::string hex = GmpHex(TBenchOperand(state.range(0), 41).gmp);
  TInteger x;
  for (auto _ : state) {
    x.AssignHex(hex);
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpAssignHex(benchmark::State& state) {
  const std::string hex = GmpHex(TBenchOperand(state.range(0), 41).gmp);
  TMpz x;
  for (auto _ : state) {
    mpz_set_str(x.get(), hex.c_str(), 16);
    benchmark::DoNotOptimize(x.get());
  }
}

void BM_ConvertToHexString(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 42);
  for (auto _ : state) benchmark::DoNotOptimize(a.ours.ConvertToHexString());
}

void BM_GmpConvertToHexString(benchmark::State& state) {
  const TBenchOperand a(state.range(0), 42);
  // The time includes GmpHex's buffer and the copy into a string, not the bare GMP call alone.
  for (auto _ : state) benchmark::DoNotOptimize(GmpHex(a.gmp));
}

}  // namespace

// The sizes count decimal digits; 1000 of them make about 830 hexadecimal ones.
BENCHMARK(BM_AssignHex)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GmpAssignHex)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_ConvertToHexString)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GmpConvertToHexString)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
