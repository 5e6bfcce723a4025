// Building the prime table next to a plain sieve, and prime tests inside and beyond the table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <primesieve.hpp>
#include <vector>

#include "bench/primes/random_numbers.h"
#include "bench/primes/reference_factoring.h"
#include "primes/plain_sieve.h"
#include "primes/primes.h"

namespace {

// The reference: the textbook sieve over every number up to the table top, collecting primes.
void BM_PlainSieveTo1000003(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlainSievePrimes(1000003).data());
}
BENCHMARK(BM_PlainSieveTo1000003)->Unit(benchmark::kMicrosecond);

// The anchor: primesieve's segmented wheel sieve, collecting the same 78499 primes.
void BM_PrimesieveTo1000003(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int64_t> primes;
    primesieve::generate_primes(1000003, &primes);
    benchmark::DoNotOptimize(primes.data());
  }
}
BENCHMARK(BM_PrimesieveTo1000003)->Unit(benchmark::kMicrosecond);

void BM_TPrimesCreate(benchmark::State& state) {
  for (auto _ : state) {
    const TPrimes table;
    benchmark::DoNotOptimize(table.Prime.data());
  }
}
BENCHMARK(BM_TPrimesCreate)->Unit(benchmark::kMicrosecond);

// Runs IsPrime over the given numbers in turn, one call per iteration.
void RunIsPrime(benchmark::State& state, const std::vector<int64_t>& numbers) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Primes.IsPrime(numbers[i]));
    if (++i == numbers.size()) i = 0;
  }
}

// The primes following each of the given starting points.
std::vector<int64_t> PrimesAfter(const std::vector<int64_t>& starts) {
  std::vector<int64_t> result;
  for (const int64_t n : starts) result.push_back(Primes.GetNextPrime(n));
  return result;
}

void BM_IsPrimeInsideTable(benchmark::State& state) {
  RunIsPrime(state, RandomNumbers(0, 1000003, 4096));
}
BENCHMARK(BM_IsPrimeInsideTable);

// Random numbers near 10^12: mostly composites found by a small factor.
void BM_IsPrimeBeyondTableRandom(benchmark::State& state) {
  RunIsPrime(state, RandomNumbers(999000000000, 1000000000000, 4096));
}
BENCHMARK(BM_IsPrimeBeyondTableRandom);

// Primes near 10^12.
void BM_IsPrimeBeyondTablePrime1e12(benchmark::State& state) {
  RunIsPrime(state, PrimesAfter(RandomNumbers(999000000000, 1000000000000, 16)));
}
BENCHMARK(BM_IsPrimeBeyondTablePrime1e12)->Unit(benchmark::kMicrosecond);

// The prime 10^15 + 37.
void BM_IsPrimePrime1e15(benchmark::State& state) {
  RunIsPrime(state, {1000000000000037});
}
BENCHMARK(BM_IsPrimePrime1e15)->Unit(benchmark::kMicrosecond);

// The largest int64 prime, 2^63 - 25.
constexpr int64_t kLargestInt64Prime = 9223372036854775783;

void BM_IsPrimeLargestInt64Prime(benchmark::State& state) {
  RunIsPrime(state, {kLargestInt64Prime});
}
BENCHMARK(BM_IsPrimeLargestInt64Prime)->Unit(benchmark::kMicrosecond);

// The anchor: a textbook deterministic Miller-Rabin with 128-bit remainders.
void BM_ReferenceMillerRabinLargestInt64Prime(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(reference::IsPrime(kLargestInt64Prime));
}
BENCHMARK(BM_ReferenceMillerRabinLargestInt64Prime)->Unit(benchmark::kMicrosecond);

}  // namespace
