#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "platform/fp_errors.h"
#include "platform/message_recorder.h"
#include "primes/gmp_oracle.h"
#include "primes/primes.h"

// Readable failure messages for (prime, exponent) pairs.
void PrintTo(const TPoint64& pair, std::ostream* os) {
  *os << "(" << pair.x << ", " << pair.y << ")";
}

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// --- Brute-force references, independent of the table ---

// Prime factors with multiplicity by division with every d from 2 up to the root.
std::vector<int64_t> BruteFactors(int64_t n) {
  std::vector<int64_t> factors;
  for (int64_t d = 2; d <= n / d; ++d) {
    while (n % d == 0) {
      factors.push_back(d);
      n /= d;
    }
  }
  if (n > 1) factors.push_back(n);
  return factors;
}

// The positive divisors of n >= 1, ascending, by testing every d up to the root.
std::vector<int64_t> BruteDivisors(int64_t n) {
  std::vector<int64_t> low, high;
  for (int64_t d = 1; d <= n / d; ++d) {
    if (n % d != 0) continue;
    low.push_back(d);
    if (d != n / d) high.push_back(n / d);
  }
  low.insert(low.end(), high.rbegin(), high.rend());
  return low;
}

// Run-length pairs (prime, exponent) of an ascending factor list.
std::vector<TPoint64> Canonical(const std::vector<int64_t>& factors) {
  std::vector<TPoint64> pairs;
  for (const int64_t p : factors) {
    if (!pairs.empty() && pairs.back().x == p) {
      ++pairs.back().y;
    } else {
      pairs.push_back({p, 1});
    }
  }
  return pairs;
}

class Factoring : public testing::Test {
 protected:
  std::vector<int64_t> FactorList() const {
    return {primes.Factors.begin() + 1, primes.Factors.begin() + 1 + primes.nbrfactors};
  }
  std::vector<TPoint64> CanonicalList() const {
    return {primes.CanonicalFactors.begin() + 1,
            primes.CanonicalFactors.begin() + 1 + primes.nbrcanonicalfactors};
  }
  std::vector<int64_t> DivisorList() const {
    return {primes.Divisors.begin() + 1, primes.Divisors.begin() + 1 + primes.nbrdivisors};
  }

  // Checks the factors, canonical factors and radical of n against its sorted prime factors.
  void ExpectFactorisation(int64_t n, const std::vector<int64_t>& factors) {
    primes.GetFactors(n);
    ASSERT_EQ(FactorList(), factors);
    primes.GetCanonicalFactors(n);
    ASSERT_EQ(CanonicalList(), Canonical(factors));
    int64_t radical = 1;
    for (const TPoint64& pair : Canonical(factors)) radical *= pair.x;
    ASSERT_EQ(primes.radical(n), radical);
  }

  // Checks the divisor list of n against its factorisation: as many strictly ascending
  // divisors as the exponents give, from 1 to n.
  void ExpectDivisorsOf(int64_t n, const std::vector<int64_t>& factors) {
    int64_t count = 1;
    for (const TPoint64& pair : Canonical(factors)) count *= pair.y + 1;
    primes.GetDivisors(n);
    ASSERT_EQ(primes.nbrdivisors, count);
    ASSERT_EQ(primes.Divisors.size(), static_cast<std::size_t>(count) + 1);
    const std::vector<int64_t> divisors = DivisorList();
    EXPECT_EQ(divisors.front(), 1);
    EXPECT_EQ(divisors.back(), n);
    EXPECT_TRUE(std::adjacent_find(divisors.begin(), divisors.end(), std::greater_equal<>()) ==
                divisors.end());
    EXPECT_TRUE(
        std::all_of(divisors.begin(), divisors.end(), [n](int64_t d) { return n % d == 0; }));
  }

  // Multiplies p into product and adds it to factors, unless the product would pass 2^63 - 1.
  static bool MultiplyIn(int64_t p, int64_t& product, std::vector<int64_t>& factors) {
    if (p > kMax / product) return false;
    product *= p;
    factors.push_back(p);
    return true;
  }

  // Checks everything derived from the factorisation of n, the product of the factors.
  void ExpectProductOf(std::vector<int64_t> factors, int64_t n) {
    std::sort(factors.begin(), factors.end());
    ExpectFactorisation(n, factors);
    ExpectDivisorsOf(n, factors);
  }

  TPrimes primes;
};

struct TFactorCase {
  int64_t n;
  std::vector<int64_t> factors;
};

// Division by the table primes alone; cofactors beyond the table that are prime, or products of
// two or three primes beyond it, split by Pollard-Brent: two primes of 32 bits, squares and cubes
// of primes and other products of equal primes, with and without small factors; 0 and 1.
const TFactorCase kFactorCases[] = {
    {12, {2, 2, 3}},
    {2, {2}},
    {600851475143, {71, 839, 1471, 6857}},
    {1000003, {1000003}},
    {1000033, {1000033}},
    {1000036000099, {1000003, 1000033}},
    {1000006000009, {1000003, 1000003}},
    {2000140002442, {2, 1000033, 1000037}},
    {1000109003951047619, {1000033, 1000037, 1000039}},
    {1000033LL * 1000033 * 1000033, {1000033, 1000033, 1000033}},
    {3000000019LL * 3030000073LL, {3000000019, 3030000073}},
    {3037000493LL * 3037000493LL, {3037000493, 3037000493}},  // the largest prime square
    {2097143LL * 2097143 * 2097143, {2097143, 2097143, 2097143}},
    {1000033LL * 1000033 * 9000011, {1000033, 1000033, 9000011}},
    {2 * 1000000007LL * 1000000009LL, {2, 1000000007, 1000000009}},
    {9LL * 1000003 * 1000000007LL, {3, 3, 1000003, 1000000007}},
    {1000033LL * 1000000000039, {1000033, 1000000000039}},
    {2 * 1000000000000037, {2, 1000000000000037}},
    {kMax, {7, 7, 73, 127, 337, 92737, 649657}},
    {int64_t{1} << 62, std::vector<int64_t>(62, 2)},
    {1, {1}},
    {0, {0}},
};

TEST_F(Factoring, FactorCases) {
  for (const TFactorCase& c : kFactorCases) {
    primes.GetFactors(c.n);
    EXPECT_EQ(FactorList(), c.factors) << "n = " << c.n;
  }
}

struct TCanonicalCase {
  int64_t n;
  std::vector<TPoint64> pairs;
  int64_t radical;
  int32_t divisors;
};

const TCanonicalCase kCanonicalCases[] = {
    {360, {{2, 3}, {3, 2}, {5, 1}}, 30, 24},
    {int64_t{1} << 62, {{2, 62}}, 2, 63},
    {kMax, {{7, 2}, {73, 1}, {127, 1}, {337, 1}, {92737, 1}, {649657, 1}}, kMax / 7, 96},
    {2000140002442, {{2, 1}, {1000033, 1}, {1000037, 1}}, 2000140002442, 8},
    {1, {{1, 1}}, 1, 1},
    {0, {{0, 1}}, 0, 0},
};

TEST_F(Factoring, CanonicalFactorsRadicalAndDivisorCount) {
  for (const TCanonicalCase& c : kCanonicalCases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n);
    primes.GetCanonicalFactors(c.n);
    EXPECT_EQ(CanonicalList(), c.pairs);
    EXPECT_EQ(primes.radical(c.n), c.radical);
    EXPECT_EQ(CanonicalList(), c.pairs);  // radical leaves the canonical factors behind
    EXPECT_EQ(primes.Getnbrdivisors(c.n), c.divisors);
    EXPECT_EQ(primes.nbrdivisors, c.divisors);
    EXPECT_EQ(CanonicalList(), c.pairs);
  }
}

TEST_F(Factoring, DivisorsOfSmallNumbers) {
  primes.GetDivisors(12);
  EXPECT_EQ(DivisorList(), (std::vector<int64_t>{1, 2, 3, 4, 6, 12}));
  EXPECT_EQ(primes.Divisors.size(), 7u);
  primes.GetDivisors(1);
  EXPECT_EQ(DivisorList(), std::vector<int64_t>{1});
  EXPECT_EQ(CanonicalList(), (std::vector<TPoint64>{{1, 1}}));
  primes.GetDivisors(0);  // every integer divides 0: no finite list
  EXPECT_EQ(primes.nbrdivisors, 0);
  EXPECT_EQ(primes.Divisors.size(), 1u);
}

// The square root of a negative argument is an invalid operation, before anything is stored.
TEST_F(Factoring, NegativeArgumentRaisesInvalidOp) {
  for (const int64_t n : {int64_t{-1}, int64_t{-12}, kMin}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    EXPECT_THROW(primes.GetFactors(n), EInvalidOp);
    EXPECT_THROW(primes.GetCanonicalFactors(n), EInvalidOp);
    EXPECT_THROW(primes.radical(n), EInvalidOp);
    EXPECT_THROW(primes.Getnbrdivisors(n), EInvalidOp);
    EXPECT_THROW(primes.GetDivisors(n), EInvalidOp);
  }
}

// Factors starts with 201 entries and CanonicalFactors empty; a call overwrites its array from
// index 1 and leaves the entries above its count as they were.
TEST_F(Factoring, ArraysStartSizedAndKeepOlderEntries) {
  EXPECT_EQ(primes.Factors.size(), 201u);
  EXPECT_TRUE(primes.CanonicalFactors.empty());
  primes.GetCanonicalFactors(12);
  EXPECT_EQ(primes.CanonicalFactors.size(), 200u);
  primes.GetFactors(int64_t{1} << 62);
  primes.GetFactors(15);
  EXPECT_EQ(FactorList(), (std::vector<int64_t>{3, 5}));
  EXPECT_EQ(primes.Factors[3], 2);
  EXPECT_EQ(primes.Factors.size(), 201u);
}

// Every n up to 30000 and random n up to 10^12 against brute-force factors and divisors; the
// enumeration always agrees with the count, so no "Divisors calc error".
TEST_F(Factoring, MatchesBruteForce) {
  const uint64_t seed = 4;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> large(100000000000, 1000000000000);
  std::vector<int64_t> numbers;
  for (int64_t n = 2; n <= 30000; ++n) numbers.push_back(n);
  for (int i = 0; i < 40; ++i) numbers.push_back(large(random));
  TMessageRecorder messages;
  for (const int64_t n : numbers) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", n = " << n);
    const std::vector<int64_t> factors = BruteFactors(n);
    ExpectFactorisation(n, factors);
    const std::vector<int64_t> divisors = BruteDivisors(n);
    ASSERT_EQ(primes.Getnbrdivisors(n), static_cast<int32_t>(divisors.size()));
    primes.GetDivisors(n);
    ASSERT_EQ(DivisorList(), divisors);
  }
  EXPECT_TRUE(messages.texts.empty());
}

// Random products of primes from the table, just beyond it (split by Pollard-Brent) and far
// beyond it (a prime cofactor up to 10^14), with repeats, up to 2^63.
TEST_F(Factoring, RandomProductsOfKnownPrimes) {
  const uint64_t seed = 20261222;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int32_t> table_index(1, primes.nbrprimes);
  std::uniform_int_distribution<int32_t> small_index(1, 25);  // 2 ... 97, for repeats
  std::uniform_int_distribution<int64_t> near_beyond(1000003, 1100000);
  std::uniform_real_distribution<double> log_far(std::log(1.1e6), std::log(1e14));
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<int> length(1, 12);
  TMessageRecorder messages;
  for (int round = 0; round < 600; ++round) {
    std::vector<int64_t> factors;
    int64_t product = 1;
    bool has_far = false;
    const int wanted = length(random);
    for (int i = 0; i < wanted; ++i) {
      const int k = kind(random);
      int64_t p;
      if (k < 40) {
        p = primes.Prime[small_index(random)];
      } else if (k < 85) {
        p = primes.Prime[table_index(random)];
      } else if (k < 95 || has_far) {
        p = GmpNextPrime(near_beyond(random));
      } else {
        p = GmpNextPrime(static_cast<int64_t>(std::exp(log_far(random))));
        has_far = true;
      }
      if (!MultiplyIn(p, product, factors)) break;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round
                                    << ", n = " << product);
    ExpectProductOf(factors, product);
  }
  EXPECT_TRUE(messages.texts.empty());
}

// Random products of two or three primes beyond the table, from just above it to 32 bits, some
// repeated, times a few small primes: what remains after the table is split by Pollard-Brent.
TEST_F(Factoring, RandomProductsOfPrimesBeyondTable) {
  const uint64_t seed = 1000003;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> log_large(std::log(1.0000035e6), std::log(4.2e9));
  std::uniform_int_distribution<int32_t> small_index(1, 10);
  std::uniform_int_distribution<int> count(2, 3);
  TMessageRecorder messages;
  for (int round = 0; round < 300; ++round) {
    std::vector<int64_t> factors;
    int64_t product = 1;
    for (int wanted = count(random); static_cast<int>(factors.size()) < wanted;) {
      const int64_t p = round % 5 == 0 && !factors.empty()
                            ? factors.back()
                            : GmpNextPrime(static_cast<int64_t>(std::exp(log_large(random))));
      if (!MultiplyIn(p, product, factors)) break;
    }
    if (factors.size() < 2) continue;
    for (int i = round % 3; i > 0; --i) {
      if (!MultiplyIn(primes.Prime[small_index(random)], product, factors)) break;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round
                                    << ", n = " << product);
    ExpectProductOf(factors, product);
  }
  EXPECT_TRUE(messages.texts.empty());
}

// Products of primes on both sides of 1000, where trial division hands over to Pollard-Brent:
// repeated, with small primes, and with a larger prime, so that the walk splits off primes just
// above the last one divided by and squares of them.
TEST_F(Factoring, RandomProductsAroundTheTrialDivisionBound) {
  const uint64_t seed = 997;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> near_bound(900, 1200);
  std::uniform_real_distribution<double> log_large(std::log(1.0e6), std::log(1e12));
  std::uniform_int_distribution<int> count(1, 5);
  TMessageRecorder messages;
  for (int round = 0; round < 400; ++round) {
    std::vector<int64_t> factors;
    int64_t product = 1;
    for (int wanted = count(random); static_cast<int>(factors.size()) < wanted;) {
      const int64_t p = round % 4 == 0 && !factors.empty() ? factors.back()
                                                           : GmpNextPrime(near_bound(random));
      if (!MultiplyIn(p, product, factors)) break;
    }
    if (round % 3 == 0) {
      MultiplyIn(GmpNextPrime(static_cast<int64_t>(std::exp(log_large(random)))), product,
                 factors);
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round
                                    << ", n = " << product);
    ExpectProductOf(factors, product);
  }
  EXPECT_TRUE(messages.texts.empty());
}

// The int64 with the most divisors: 103680 of them, enumerated and sorted.
TEST_F(Factoring, MostDivisorsBelow2To63) {
  constexpr int64_t n = 256LL * 81 * 25 * 49 * 11 * 13 * 17 * 19 * 23 * 29 * 31 * 37;
  TMessageRecorder messages;
  EXPECT_EQ(primes.Getnbrdivisors(n), 103680);
  ExpectDivisorsOf(
      n, {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 5, 5, 7, 7, 11, 13, 17, 19, 23, 29, 31, 37});
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
