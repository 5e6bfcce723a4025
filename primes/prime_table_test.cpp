#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "primes/gmp_oracle.h"
#include "primes/plain_sieve.h"
#include "primes/primes.h"

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kTop = 1000003;

TEST(PrimeTable, EqualsPlainSieveToTop) {
  std::vector<int64_t> expected = PlainSievePrimes(kTop);
  expected.insert(expected.begin(), -1);
  EXPECT_EQ(Primes.Prime, expected);
  EXPECT_EQ(Primes.nbrprimes, 78499);
  EXPECT_EQ(Primes.Prime.size(), 78500u);
  EXPECT_EQ(Primes.Prime[0], -1);
  EXPECT_EQ(Primes.Prime[5133], 49999);
  EXPECT_EQ(Primes.Prime[5134], 50021);
  EXPECT_EQ(Primes.MaxPrimeInTable(), kTop);
}

TEST(PrimeTable, FreshInstanceEqualsGlobal) {
  const TPrimes fresh;
  EXPECT_EQ(fresh.Prime, Primes.Prime);
  EXPECT_EQ(fresh.nbrprimes, Primes.nbrprimes);
}

struct TNthCase {
  int32_t n;
  int64_t prime;
};

constexpr TNthCase kNth[] = {
    {1, 2},         {2, 3},       {5133, 49999}, {5134, 50021},
    {78499, kTop},  {0, -1},      {-1, -1},      {78500, -1},
    {std::numeric_limits<int32_t>::min(), -1},   {std::numeric_limits<int32_t>::max(), -1},
};

TEST(PrimeTable, NthPrimeInsideAndOutsideTable) {
  for (const TNthCase& c : kNth) EXPECT_EQ(Primes.GetNthPrime(c.n), c.prime) << "n = " << c.n;
}

// Every n from -20 to 4 * 10^6, inside and beyond the table, against a plain sieve.
TEST(PrimeTable, LookupsMatchSieveToFourMillion) {
  constexpr int64_t kLimit = 4000000;
  const std::vector<bool> is_prime = PlainSieve(kLimit + 1000);
  int64_t prev = -1;  // largest prime below n
  int64_t next = 2;   // smallest prime above n
  for (int64_t n = -20; n <= kLimit; ++n) {
    const bool prime = n >= 0 && is_prime[n];
    if (n >= 2 && next == n) {
      next = n + 1;
      while (!is_prime[next]) ++next;
    }
    ASSERT_EQ(Primes.IsPrime(n), prime) << "n = " << n;
    ASSERT_EQ(Primes.GetNextPrime(n), next) << "n = " << n;
    ASSERT_EQ(Primes.GetPrevPrime(n), prev) << "n = " << n;
    if (prime) prev = n;
  }
}

struct TLookupCase {
  int64_t n;
  bool prime;
  int64_t next;
  int64_t prev;
};

// Beyond the table: 10^12 and its neighbours, the square of the table top and a prime between
// it and 1000004^2, a product of two primes beyond the table, and the ends of int64.
constexpr TLookupCase kBeyond[] = {
    {1000000000000, false, 1000000000039, 999999999989},
    {1000000000039, true, 1000000000061, 999999999989},
    {1000006000009, false, 1000006000093, 1000005999943},  // 1000003^2
    {1000006000093, true, 1000006000151, 1000005999943},
    {1000070001221, false, 1000070001233, 1000070001191},  // 1000033 * 1000037
    {kMin, false, 2, -1},
};

TEST(PrimeTable, BeyondTableCases) {
  for (const TLookupCase& c : kBeyond) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n);
    EXPECT_EQ(Primes.IsPrime(c.n), c.prime);
    EXPECT_EQ(Primes.GetNextPrime(c.n), c.next);
    EXPECT_EQ(Primes.GetPrevPrime(c.n), c.prev);
  }
}

// Windows of consecutive numbers beyond the table, against GMP: around 1000003^2, 10^12 and
// 2^44, around 4759123141, where the Miller-Rabin test changes its bases, and near 2^63.
TEST(PrimeTable, WindowsBeyondTableMatchGmp) {
  constexpr int64_t kCentres[] = {kTop * kTop, 1000000000000, int64_t{1} << 44, 4759123141,
                                  kMax - 400};
  for (const int64_t centre : kCentres) {
    for (int64_t n = centre - 150; n <= centre + 150; ++n) {
      SCOPED_TRACE(testing::Message() << "n = " << n);
      ASSERT_EQ(Primes.IsPrime(n), GmpIsPrime(n));
      ASSERT_EQ(Primes.GetNextPrime(n), GmpNextPrime(n));
      int64_t prev = n - 1;
      while (!GmpIsPrime(prev)) --prev;
      ASSERT_EQ(Primes.GetPrevPrime(n), prev);
    }
  }
}

struct TPrimalityCase {
  int64_t n;
  bool prime;
};

// Far beyond the table: squares and products of primes beyond it, primes up to 2^63, and strong
// pseudoprimes to runs of small bases and to 2, 7 and 61.
constexpr TPrimalityCase kFarBeyond[] = {
    {1000033LL * 1000033, false},   {10000019LL * 10000019, false},
    {1000037LL * 31622777, false},  {100000000000031, true},
    {999999999999989, true},        {1000000000000037, true},
    {3037000493LL * 3037000493LL, false},
    {3000000019LL * 3030000073LL, false},
    {kMax - 24, true},  // 2^63 - 25, the largest int64 prime
    {3215031751, false},            {4759123141, false},
    {3474749660383, false},         {3825123056546413051, false},
};

TEST(PrimeTable, FarBeyondTableCases) {
  for (const TPrimalityCase& c : kFarBeyond) {
    EXPECT_EQ(Primes.IsPrime(c.n), c.prime) << "n = " << c.n;
  }
}

// No prime above 2^63 - 25 fits in int64: GetNextPrime gives -1 there, with no overflow.
TEST(PrimeTable, NextPrimeNearInt64Max) {
  constexpr int64_t kLargestPrime = kMax - 24;  // 2^63 - 25
  for (int64_t n = kLargestPrime; n <= kMax - 1; ++n) {
    EXPECT_EQ(Primes.GetNextPrime(n), -1) << "n = " << n;
    EXPECT_FALSE(Primes.IsPrime(n + 1)) << "n = " << n + 1;
  }
  EXPECT_EQ(Primes.GetNextPrime(kMax), -1);
}

}  // namespace
