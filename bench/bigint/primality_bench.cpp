// The probable-prime test and the next-prime search next to GMP, at 100 to 1000 digits. The
// values are 3^e (starts of the search) and the primes 3^e + k just above them. On a prime,
// IsProbablyPrime runs its trial divisions and 10 Miller-Rabin rounds; GMP 6.2.1's
// mpz_probab_prime_p(p, reps) runs trial divisions, Baillie-PSW and then reps - 24 Miller-Rabin
// rounds, so reps 34 gives Baillie-PSW plus the same 10 rounds.

#include <benchmark/benchmark.h>

#include "bench/bigint/operands.h"
#include "platform/system_random.h"

namespace {

// 3^e + k is the first prime above 3^e: 100, 300, 500 and 1000 digits.
struct TPowerPrime {
  unsigned long exponent, offset;
};
constexpr TPowerPrime kPrimes[] = {{209, 188}, {628, 278}, {1047, 356}, {2095, 1534}};

TMpz PowerOfThree(int64_t index, bool plusOffset) {
  const TPowerPrime& p = kPrimes[index];
  TMpz n;
  mpz_ui_pow_ui(n.get(), 3, p.exponent);
  if (plusOffset) mpz_add_ui(n.get(), n.get(), p.offset);
  return n;
}

void BM_IsProbablyPrime(benchmark::State& state) {
  const TInteger p = FromMpz(PowerOfThree(state.range(0), true));
  RandSeed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(p.IsProbablyPrime());
}

// Baillie-PSW plus 10 Miller-Rabin rounds.
constexpr int kGmpReps = 34;

void BM_GmpIsProbablyPrime(benchmark::State& state) {
  const TMpz p = PowerOfThree(state.range(0), true);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_probab_prime_p(p.get(), kGmpReps));
}

void BM_Getnextprime(benchmark::State& state) {
  const TInteger start = FromMpz(PowerOfThree(state.range(0), false));
  RandSeed = 1;
  for (auto _ : state) {
    TInteger x = start;
    x.Getnextprime();
    benchmark::DoNotOptimize(x.fDigits.data());
  }
}

void BM_GmpGetnextprime(benchmark::State& state) {
  const TMpz start = PowerOfThree(state.range(0), false);
  TMpz x;
  for (auto _ : state) {
    mpz_nextprime(x.get(), start.get());
    benchmark::DoNotOptimize(x.get());
  }
}

}  // namespace

// The argument indexes kPrimes: 0 .. 3 are 100, 300, 500 and 1000 digits.
BENCHMARK(BM_IsProbablyPrime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmpIsProbablyPrime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Getnextprime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GmpGetnextprime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
