// Construction of the prime table and the prime lookups.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "primes/primes.h"
#include "primes/trial_division.h"

namespace {

// The table holds every prime up to trunc(sqrt(10^12)) and the first prime above it, so trial
// division by table primes alone settles every number below 1000003^2.
constexpr int32_t kSieveLimit = 1000000;
// Factors starts with one entry per index 0 ... 200.
constexpr std::size_t kInitialFactors = 201;

// Odd-only sieve of Eratosthenes: composite[i] tells whether 2i + 1 is composite, for
// 2i + 1 <= limit.
std::vector<bool> SieveOdd(int32_t limit) {
  const int32_t count = (limit + 1) / 2;
  std::vector<bool> composite(count, false);
  for (int32_t i = 1; 2 * i * (i + 1) < count; ++i) {  // (2i + 1)^2 = 2(2i(i + 1)) + 1
    if (composite[i]) continue;
    const int32_t p = 2 * i + 1;
    for (int32_t j = 2 * i * (i + 1); j < count; j += p) composite[j] = true;
  }
  return composite;
}

}  // namespace

// Builds the table with an odd-only sieve to 10^6, then appends the first prime above 10^6,
// found by trial division with the sieved primes.
TPrimes::TPrimes() : Factors(kInitialFactors) {
  const std::vector<bool> composite = SieveOdd(kSieveLimit);
  const auto odd_primes =
      static_cast<std::size_t>(std::count(composite.begin() + 1, composite.end(), false));
  Prime.reserve(odd_primes + 3);  // sentinel, 2, odd primes, one more
  Prime.push_back(-1);
  Prime.push_back(2);
  for (std::size_t i = 1; i < composite.size(); ++i) {
    if (!composite[i]) Prime.push_back(static_cast<int64_t>(2 * i + 1));
  }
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

// Inside the table's range a binary search. Above it, trial division by the table primes up
// to trunc(sqrt(n)), then, for n above 1000003^2, by the wheel candidates.
bool TPrimes::IsPrime(int64_t n) const {
  const int64_t top = MaxPrimeInTable();
  if (n <= top) {
    int32_t index;
    return FindPrimeIndex(n, index);
  }
  const int64_t s = TruncSqrt(n);
  for (int32_t i = 1; i <= nbrprimes; ++i) {
    const int64_t p = Prime[i];
    if (n % p == 0) return false;
    if (p > s) return true;
  }
  for (TWheel wheel(top); wheel.Candidate() <= s; wheel.Next()) {
    if (n % wheel.Candidate() == 0) return false;
  }
  return true;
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
