// Construction of the prime table and the prime lookups.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "primes/miller_rabin.h"
#include "primes/primes.h"
#include "primes/wheel_sieve.h"

namespace {

// The table holds every prime up to trunc(sqrt(10^12)) and the first prime above it, so trial
// division by table primes alone settles every number below 1000003^2.
constexpr int32_t kSieveLimit = 1000000;
// Factors starts with one entry per index 0 ... 200.
constexpr std::size_t kInitialFactors = 201;
// Beyond the table, division by the table primes 2 ... 53 sorts out most composites before
// the Miller-Rabin test.
constexpr int32_t kTrialPrimes = 16;

}  // namespace

// Builds the table with the wheel sieve to 10^6, then appends the first prime above 10^6.
TPrimes::TPrimes() : Factors(kInitialFactors) {
  Prime.push_back(-1);
  AppendPrimesUpTo(kSieveLimit, Prime);
  nbrprimes = static_cast<int32_t>(Prime.size()) - 1;
  Prime.push_back(GetNextPrime(kSieveLimit));
  ++nbrprimes;
}

bool TPrimes::FindPrimeIndex(int64_t n, int32_t& index) const {
  const auto first = Prime.begin() + 1;
  const auto last = first + nbrprimes;
  const auto it = std::lower_bound(first, last, n);
  index = static_cast<int32_t>(it - Prime.begin());
  return it != last && *it == n;
}

// Inside the table's range a binary search. Above it, division by the smallest table primes,
// then the Miller-Rabin test.
bool TPrimes::IsPrime(int64_t n) const {
  if (n <= MaxPrimeInTable()) {
    int32_t index;
    return FindPrimeIndex(n, index);
  }
  for (int32_t i = 1; i <= kTrialPrimes; ++i) {
    if (n % Prime[i] == 0) return false;
  }
  return MillerRabinIsPrime(static_cast<uint64_t>(n));
}

// Inside the table's range the next table entry. Above it, the first number above n prime to
// 6 that IsPrime accepts. The largest int64 prime is 2^63 - 25; above it there is none and the
// result is -1.
int64_t TPrimes::GetNextPrime(int64_t n) const {
  if (n < MaxPrimeInTable()) {
    int32_t index;
    if (FindPrimeIndex(n, index)) ++index;
    return Prime[index];
  }
  for (int64_t c = n; c < std::numeric_limits<int64_t>::max();) {
    ++c;
    if (c % 2 != 0 && c % 3 != 0 && IsPrime(c)) return c;
  }
  return -1;
}

// Inside the table's range the previous table entry (the sentinel -1 for n <= 2). Above it,
// the first odd number below n that IsPrime accepts; the table top stops the walk at the latest.
int64_t TPrimes::GetPrevPrime(int64_t n) const {
  if (n <= MaxPrimeInTable()) {
    int32_t index;
    FindPrimeIndex(n, index);
    return Prime[index - 1];
  }
  int64_t c = n % 2 != 0 ? n - 2 : n - 1;
  while (!IsPrime(c)) c -= 2;
  return c;
}

int64_t TPrimes::GetNthPrime(int32_t n) const { return n >= 1 && n <= nbrprimes ? Prime[n] : -1; }

int64_t TPrimes::MaxPrimeInTable() const { return Prime.back(); }
