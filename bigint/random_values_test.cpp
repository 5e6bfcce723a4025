// Tests of RandomOfSize, Random, AssignRandomPrime and BitCount: digit counts, ranges and
// uniformity of the random values, the bit lengths and primality of the random primes, and
// BitCount against mpz_sizeinbase.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "bigint/ops_test_support.h"
#include "platform/system_random.h"

namespace {

constexpr uint32_t kRandomSeed = 4242;

TEST(RandomOfSize, GivesExactlyTheDigitsAsked) {
  RandSeed = kRandomSeed;
  std::array<int, 10> leading{};
  for (const int32_t size : {-3, 0, 1, 2, 5, 6, 20, 137}) {
    for (int i = 0; i < 200; ++i) {
      TInteger x;
      x.RandomOfSize(size);
      ASSERT_EQ(x.DigitCount(), size < 1 ? 1 : size) << "size " << size;
      ASSERT_TRUE(x.IsPositive());
      ASSERT_TRUE(IsNormal(x));
      ++leading[x.ConvertToDecimalString(false)[0] - '0'];
    }
  }
  EXPECT_EQ(leading[0], 0);
  for (int d = 1; d <= 9; ++d) EXPECT_GT(leading[d], 0) << "leading digit " << d;
}

TEST(Random, BoundsBelowOneGiveZero) {
  for (const char* bound : {"1", "0", "-5", "-123456789012345"}) {
    TInteger x(77);
    x.Random(Big(bound));
    EXPECT_TRUE(x.IsZero()) << bound;
    EXPECT_TRUE(IsNormal(x));
  }
}

// Every value lies in 0 .. maxint-1 and is in normal form, for bounds of one to many groups
// (a top group of 1 makes most draws rejected).
TEST(Random, StaysBelowTheBound) {
  RandSeed = kRandomSeed;
  TOperands operands(10);
  std::vector<TInteger> bounds = {TInteger(2), TInteger(100000), TInteger(100001), Big("99999999999")};
  for (const int32_t groups : {1, 2, 3, 20}) bounds.push_back(operands.Next(groups, false));
  for (const TInteger& bound : bounds) {
    for (int i = 0; i < 40; ++i) {
      TInteger x;
      x.Random(bound);
      ASSERT_GE(x.Compare(0), 0);
      ASSERT_LT(x.Compare(bound), 0) << bound.ConvertToDecimalString(false);
      ASSERT_TRUE(IsNormal(x));
    }
  }
  TInteger x(1000);
  x.Random(x);  // the bound may be self
  EXPECT_LT(x.Compare(1000), 0);
  EXPECT_EQ(ScratchCount, 0);
}

// Counts of 60000 draws below 90000 in six equal bins, and the share of draws at or above
// 6 * 10^9 below 9 * 10^9 (two groups at the default base): within about four standard
// deviations of the expected counts. (Bounds with a large top group keep the rejections few.)
TEST(Random, IsUniform) {
  RandSeed = kRandomSeed;
  std::array<int, 6> counts{};
  TInteger x;
  for (int i = 0; i < 60000; ++i) {
    x.Random(TInteger(90000));
    int64_t v = 0;
    ASSERT_TRUE(x.ConvertToInt64(v));
    ++counts[v / 15000];
  }
  for (const int c : counts) EXPECT_NEAR(c, 10000, 400);
  int high = 0;
  for (int i = 0; i < 30000; ++i) {
    x.Random(TInteger(9000000000));
    if (x.Compare(6000000000) >= 0) ++high;
  }
  EXPECT_NEAR(high, 10000, 350);
}

TEST(AssignRandomPrime, FindsProbablePrimes) {
  for (const int32_t bits : {64, 100}) {
    TInteger x;
    ASSERT_TRUE(x.AssignRandomPrime(bits, "1234567", true)) << bits;
    EXPECT_EQ(x.BitCount(), bits);
    EXPECT_GT(mpz_probab_prime_p(ToMpz(x).get(), 30), 0) << x.ConvertToDecimalString(false);
    TInteger y;
    ASSERT_TRUE(y.AssignRandomPrime(bits, "1234567", false)) << bits;
    EXPECT_GT(mpz_probab_prime_p(ToMpz(y).get(), 30), 0) << y.ConvertToDecimalString(false);
  }
  EXPECT_EQ(ScratchCount, 0);
}

// At 16 bits the powers the search draws fall into few residues, so whether one of them is a
// prime of exactly that length depends on the clock's seed: a found prime has the length, and
// a search that gives up leaves zero.
TEST(AssignRandomPrime, ShortExactLengthsFindAPrimeOrGiveUpWithZero) {
  for (int run = 0; run < 5; ++run) {
    TInteger x(99);
    if (x.AssignRandomPrime(16, "1234567", true)) {
      EXPECT_EQ(x.BitCount(), 16);
      EXPECT_GT(mpz_probab_prime_p(ToMpz(x).get(), 30), 0) << x.ConvertToDecimalString(false);
    } else {
      EXPECT_TRUE(x.IsZero());
    }
    TInteger y;
    ASSERT_TRUE(y.AssignRandomPrime(16, "1234567", false));
    EXPECT_GT(mpz_probab_prime_p(ToMpz(y).get(), 30), 0) << y.ConvertToDecimalString(false);
  }
}

// A seed text that is not a positive integer bounds the random base by the default range.
TEST(AssignRandomPrime, SeedsThatAreNotPositiveIntegersUseTheDefaultRange) {
  for (const char* seed : {"0", "-17", "abc", "", "12x", "123456789012"}) {
    TInteger x;
    EXPECT_TRUE(x.AssignRandomPrime(64, seed, false)) << '"' << seed << '"';
    EXPECT_GT(mpz_probab_prime_p(ToMpz(x).get(), 30), 0) << '"' << seed << '"';
  }
}

// No probable prime has a bit length below 2: the search gives up after its 20000 candidates.
TEST(AssignRandomPrime, ImpossibleLengthsGiveFalseAndZero) {
  for (const int32_t bits : {0, -5}) {
    TInteger x(99);
    EXPECT_FALSE(x.AssignRandomPrime(bits, "1234567", true)) << bits;
    EXPECT_TRUE(x.IsZero());
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST(BitCount, FixedResults) {
  for (const auto& [text, bits] : {std::pair{"0", 0}, std::pair{"1", 1}, std::pair{"255", 8},
                                   std::pair{"256", 9}, std::pair{"-5", 0},
                                   std::pair{"18446744073709551615", 64},
                                   std::pair{"18446744073709551616", 65}}) {
    EXPECT_EQ(Big(text).BitCount(), bits) << text;
  }
}

class BitCountOracle : public TAtBase {};

TEST_P(BitCountOracle, AgreesWithGmp) {
  TOperands operands(11);
  for (const int32_t groups : {1, 2, 3, 4, 13, 60, 400}) {
    for (int i = 0; i < 8; ++i) {
      const TInteger x = operands.Next(groups, false);
      EXPECT_EQ(x.BitCount(), static_cast<int32_t>(mpz_sizeinbase(ToMpz(x).get(), 2)))
          << x.ConvertToDecimalString(false);
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, BitCountOracle, testing::ValuesIn(kTestBases));

}  // namespace
