#include "primes/pollard_brent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "primes/gmp_oracle.h"
#include "primes/montgomery.h"

namespace {

struct TSplitCase {
  std::vector<uint64_t> primes;  // the prime factors of n
};

// Squares, cubes and other products of equal primes, where the walk meets the same cycle
// modulo every factor; products of two primes of 32 bits up to the top of 64 bits; Carmichael
// numbers and small composites.
const TSplitCase kSplitCases[] = {
    {{3, 3}},
    {{5, 7}},
    {{1000003, 1000003}},
    {{3037000493, 3037000493}},  // the largest prime square below 2^63
    {{4294967291, 4294967291}},  // the largest prime square below 2^64
    {{2097143, 2097143, 2097143}},
    {{2642239, 2642239, 2642239}},  // the largest prime cube below 2^64
    {{1000033, 1000033, 9000011}},
    {{1000033, 4000037, 4000037}},
    {{101, 101, 101, 101, 101, 101, 101, 101, 101}},
    {{3000000019, 3030000073}},
    {{4294967279, 4294967291}},
    {{7, 13, 19}},                     // 1729
    {{149491, 747451, 34233211}},      // a strong pseudoprime to every base from 2 to 23
    {{1000003, 18446688733531}},
};

// The exact product of the factors.
TUint128 Product(const std::vector<uint64_t>& primes) {
  TUint128 n = 1;
  for (const uint64_t p : primes) n *= p;
  return n;
}

TEST(PollardBrent, SplitsProductsOfEqualAndOfLargePrimes) {
  for (const TSplitCase& c : kSplitCases) {
    for (const uint64_t p : c.primes) ASSERT_TRUE(GmpIsPrimeUnsigned(p)) << p;
    ASSERT_LE(Product(c.primes), UINT64_MAX);
    const auto n = static_cast<uint64_t>(Product(c.primes));
    const uint64_t d = PollardBrent(n);
    EXPECT_GT(d, 1u) << "n = " << n;
    EXPECT_LT(d, n) << "n = " << n;
    EXPECT_EQ(n % d, 0u) << "n = " << n << ", d = " << d;
  }
}

// Products of two random primes of 32 bits split into exactly those primes.
TEST(PollardBrent, SplitsRandomSemiprimesOfTwo32BitPrimes) {
  const uint64_t seed = 32;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> starts(int64_t{1} << 31, (int64_t{1} << 32) - 6);
  for (int i = 0; i < 200; ++i) {
    const auto p = static_cast<uint64_t>(GmpNextPrime(starts(random)));
    const auto q = static_cast<uint64_t>(GmpNextPrime(starts(random)));
    const uint64_t d = PollardBrent(p * q);
    ASSERT_TRUE(d == p || d == q) << "seed " << seed << ", " << p << " * " << q << ": " << d;
  }
}

}  // namespace
