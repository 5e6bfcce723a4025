#pragma once
// For tests: GMP as an independent oracle for primality of 64-bit integers.

#include <gmp.h>

#include <cstdint>

// Whether n is prime, by GMP's test (Baillie-PSW, exact below 2^64).
inline bool GmpIsPrimeUnsigned(uint64_t n) {
  mpz_t z;
  mpz_init_set_ui(z, n);
  const bool prime = mpz_probab_prime_p(z, 30) > 0;
  mpz_clear(z);
  return prime;
}

inline bool GmpIsPrime(int64_t n) { return n >= 2 && GmpIsPrimeUnsigned(static_cast<uint64_t>(n)); }

// The smallest prime above n, for n below the largest int64 prime.
inline int64_t GmpNextPrime(int64_t n) {
  mpz_t z;
  mpz_init_set_si(z, n < 1 ? 1 : n);
  mpz_nextprime(z, z);
  const int64_t p = mpz_get_si(z);
  mpz_clear(z);
  return p;
}
