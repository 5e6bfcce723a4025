#pragma once
// For tests and benchmarks: the textbook sieve of Eratosthenes over every number, an
// independent reference for the prime table.

#include <cstdint>
#include <vector>

// is_prime[n] for 0 <= n <= limit.
inline std::vector<bool> PlainSieve(int64_t limit) {
  std::vector<bool> is_prime(static_cast<std::size_t>(limit) + 1, true);
  is_prime[0] = false;
  if (limit >= 1) is_prime[1] = false;
  for (int64_t p = 2; p * p <= limit; ++p) {
    if (!is_prime[p]) continue;
    for (int64_t j = p * p; j <= limit; j += p) is_prime[j] = false;
  }
  return is_prime;
}

// The primes up to limit, in ascending order.
inline std::vector<int64_t> PlainSievePrimes(int64_t limit) {
  const std::vector<bool> is_prime = PlainSieve(limit);
  std::vector<int64_t> primes;
  for (int64_t n = 2; n <= limit; ++n) {
    if (is_prime[n]) primes.push_back(n);
  }
  return primes;
}
