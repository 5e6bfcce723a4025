#pragma once
// Exact primality of 64-bit values by a deterministic Miller-Rabin test.

#include <cstdint>

// Whether n is prime, for odd n >= 5 not divisible by 3: strong probable prime to
// the bases 2, 7 and 61 below 4759123141, where no composite passes them all (Jaeschke), and
// from there to Jim Sinclair's seven bases 2, 325, 9375, 28178, 450775, 9780504 and 1795265022,
// a set with no composite exception below 2^64. A base divisible by n is passed over; the
// composites that divide a base are all even or multiples of 3.
bool MillerRabinIsPrime(uint64_t n);
