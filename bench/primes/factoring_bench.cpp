// Factoring numbers inside and beyond the table, and the largest divisor list of int64.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/primes/random_numbers.h"
#include "bench/primes/reference_factoring.h"
#include "primes/primes.h"

namespace {

// Runs GetFactors over the given numbers in turn, one call per iteration.
void RunGetFactors(benchmark::State& state, const std::vector<int64_t>& numbers) {
  TPrimes primes;
  std::size_t i = 0;
  for (auto _ : state) {
    primes.GetFactors(numbers[i]);
    benchmark::DoNotOptimize(primes.Factors.data());
    if (++i == numbers.size()) i = 0;
  }
}

// The anchor: a textbook Pollard-Brent rho and Miller-Rabin with 128-bit remainders, one
// factorisation of n per iteration.
void RunReference(benchmark::State& state, int64_t n) {
  std::vector<uint64_t> factors;
  for (auto _ : state) {
    factors.clear();
    reference::Factor(static_cast<uint64_t>(n), factors);
    benchmark::DoNotOptimize(factors.data());
  }
}

void BM_GetFactorsInsideTable(benchmark::State& state) {
  RunGetFactors(state, RandomNumbers(2, 1000003, 4096));
}
BENCHMARK(BM_GetFactorsInsideTable);

// Random numbers near 10^12: a prime cofactor ends the table phase at its root.
void BM_GetFactorsRandom1e12(benchmark::State& state) {
  RunGetFactors(state, RandomNumbers(999000000000, 1000000000000, 256));
}
BENCHMARK(BM_GetFactorsRandom1e12)->Unit(benchmark::kMicrosecond);

// 1000003 * 1000033: the whole table phase.
void BM_GetFactorsTableTopTimesPrime(benchmark::State& state) {
  RunGetFactors(state, {1000036000099});
}
BENCHMARK(BM_GetFactorsTableTopTimesPrime)->Unit(benchmark::kMicrosecond);

void BM_ReferencePollardBrentTableTopTimesPrime(benchmark::State& state) {
  RunReference(state, 1000036000099);
}
BENCHMARK(BM_ReferencePollardBrentTableTopTimesPrime)->Unit(benchmark::kMicrosecond);

// 2 * 1000033 * 1000037: the table, then a split of the two primes just beyond it.
void BM_GetFactorsTwoPrimesJustBeyondTable(benchmark::State& state) {
  RunGetFactors(state, {2000140002442});
}
BENCHMARK(BM_GetFactorsTwoPrimesJustBeyondTable)->Unit(benchmark::kMicrosecond);

// 10000019 * 900000000013: the table, then a split of a prime near 10^7 from a larger one.
void BM_GetFactorsPrime1e7TimesPrime(benchmark::State& state) {
  RunGetFactors(state, {10000019LL * 900000000013});
}
BENCHMARK(BM_GetFactorsPrime1e7TimesPrime)->Unit(benchmark::kMicrosecond);

void BM_ReferencePollardBrentPrime1e7TimesPrime(benchmark::State& state) {
  RunReference(state, 10000019LL * 900000000013);
}
BENCHMARK(BM_ReferencePollardBrentPrime1e7TimesPrime)->Unit(benchmark::kMicrosecond);

// 3000000019 * 3030000073: two primes of 32 bits, far beyond the table.
constexpr int64_t kTwo32BitPrimes = 3000000019LL * 3030000073LL;

void BM_GetFactorsTwo32BitPrimes(benchmark::State& state) {
  RunGetFactors(state, {kTwo32BitPrimes});
}
BENCHMARK(BM_GetFactorsTwo32BitPrimes)->Unit(benchmark::kMicrosecond);

void BM_ReferencePollardBrentTwo32BitPrimes(benchmark::State& state) {
  RunReference(state, kTwo32BitPrimes);
}
BENCHMARK(BM_ReferencePollardBrentTwo32BitPrimes)->Unit(benchmark::kMicrosecond);

// 897612484786617600, the int64 with the most divisors (103680).
void BM_GetDivisorsMostDivisors(benchmark::State& state) {
  TPrimes primes;
  for (auto _ : state) {
    primes.GetDivisors(897612484786617600);
    benchmark::DoNotOptimize(primes.Divisors.data());
  }
}
BENCHMARK(BM_GetDivisorsMostDivisors)->Unit(benchmark::kMillisecond);

}  // namespace
