#include "primes/miller_rabin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "primes/gmp_oracle.h"
#include "primes/montgomery.h"
#include "primes/plain_sieve.h"

namespace {

// The test's domain: odd numbers from 5 on that 3 does not divide.
bool InDomain(uint64_t n) { return n >= 5 && n % 2 != 0 && n % 3 != 0; }

TEST(MillerRabin, MatchesPlainSieveBelowTwoMillion) {
  constexpr int64_t kLimit = 2000000;
  const std::vector<bool> is_prime = PlainSieve(kLimit);
  for (int64_t n = 5; n <= kLimit; ++n) {
    if (InDomain(static_cast<uint64_t>(n))) {
      ASSERT_EQ(MillerRabinIsPrime(static_cast<uint64_t>(n)), is_prime[n]) << "n = " << n;
    }
  }
}

struct TPseudoprimeCase {
  uint64_t n;
  const char* fools;  // the bases to which n is a strong probable prime
};

// Strong pseudoprimes to ever longer runs of small bases, up to the first that fools every base
// from 2 to 23, and the first that fools 2, 7 and 61, where the seven-base set takes over.
constexpr TPseudoprimeCase kPseudoprimes[] = {
    {2047, "2"},
    {1373653, "2, 3"},
    {25326001, "2, 3, 5"},
    {3215031751, "2, 3, 5, 7"},
    {4759123141, "2, 7, 61"},
    {2152302898747, "2 ... 11"},
    {3474749660383, "2 ... 13"},
    {341550071728321, "2 ... 17"},
    {3825123056546413051, "2 ... 23"},
};

TEST(MillerRabin, StrongPseudoprimesToSmallBasesAreComposite) {
  for (const TPseudoprimeCase& c : kPseudoprimes) {
    ASSERT_FALSE(GmpIsPrimeUnsigned(c.n)) << c.n;
    EXPECT_FALSE(MillerRabinIsPrime(c.n)) << c.n << ", a strong pseudoprime to " << c.fools;
  }
}

// Chernick's Carmichael numbers (6k + 1)(12k + 1)(18k + 1), whose three factors are prime,
// from 1729 up to the top of 64 bits: Fermat's test passes them for every base prime to them.
TEST(MillerRabin, ChernickCarmichaelNumbersAreComposite) {
  int found = 0;
  for (uint64_t k = 1;; ++k) {
    const uint64_t p = 6 * k + 1, q = 12 * k + 1, r = 18 * k + 1;
    const TUint128 n = TUint128{p} * q * r;
    if (n > UINT64_MAX) break;
    if (!GmpIsPrimeUnsigned(p) || !GmpIsPrimeUnsigned(q) || !GmpIsPrimeUnsigned(r)) continue;
    ASSERT_FALSE(MillerRabinIsPrime(static_cast<uint64_t>(n))) << "k = " << k;
    ++found;
  }
  EXPECT_GT(found, 1000);  // the loop reached the top of 64 bits, not stopped early
}

// Every number of the domain in windows around the switch between the base sets, below and
// above 2^63 and at the top of 64 bits, against GMP.
TEST(MillerRabin, WindowsMatchGmp) {
  constexpr uint64_t kCentres[] = {4759123141, uint64_t{1} << 32, uint64_t{1} << 63,
                                   UINT64_MAX - 2000};
  for (const uint64_t centre : kCentres) {
    for (uint64_t n = centre - 2000; n < centre + 2000; ++n) {
      if (!InDomain(n)) continue;
      ASSERT_EQ(MillerRabinIsPrime(n), GmpIsPrimeUnsigned(n)) << "n = " << n;
    }
  }
}

// Random numbers of every size, and products of two random primes of 32 bits, against GMP.
TEST(MillerRabin, RandomNumbersAndSemiprimesMatchGmp) {
  const uint64_t seed = 61;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> bits(3, 64);
  std::uniform_int_distribution<uint64_t> halves(uint64_t{1} << 31, (uint64_t{1} << 32) - 1);
  int primes = 0;
  for (int i = 0; i < 20000; ++i) {
    const uint64_t n = random() >> (64 - bits(random)) | 1;
    if (!InDomain(n)) continue;
    const bool prime = GmpIsPrimeUnsigned(n);
    ASSERT_EQ(MillerRabinIsPrime(n), prime) << "seed " << seed << ", n = " << n;
    primes += prime;
  }
  EXPECT_GT(primes, 500);
  for (int i = 0; i < 500; ++i) {
    const uint64_t p = GmpNextPrime(static_cast<int64_t>(halves(random)));
    const uint64_t q = GmpNextPrime(static_cast<int64_t>(halves(random)));
    ASSERT_FALSE(MillerRabinIsPrime(p * q)) << "seed " << seed << ", " << p << " * " << q;
  }
}

}  // namespace
