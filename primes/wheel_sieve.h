#pragma once
// The primes up to a limit by a segmented sieve of Eratosthenes over a mod-30 wheel: one bit
// for each number prime to 30, one byte for each 30 numbers, sieved a cache-sized segment at
// a time.

#include <cstdint>
#include <vector>

// Numbers covered by one segment of the sieve (16 KiB of bytes, 30 numbers each).
constexpr int64_t kWheelSieveSegmentSpan = 30 * 16384;

// Appends the primes from 2 up to limit (at most 2^32), in ascending order, to primes.
void AppendPrimesUpTo(int64_t limit, std::vector<int64_t>& primes);
