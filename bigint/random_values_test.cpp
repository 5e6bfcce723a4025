// Tests of RandomOfSize, Random, AssignRandomPrime and BitCount: digit counts, ranges and
// uniformity of the random values, the bit lengths and primality of the random primes, and
// BitCount against mpz_sizeinbase.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"
#include "platform/system_random.h"

namespace {

using TRandomOfSizeTest = TBigIntTest;
using TRandomTest = TBigIntTest;
using TAssignRandomPrimeTest = TBigIntTest;
using TBitCountTest = TBigIntTest;

constexpr uint32_t kRandomSeed = 4242;

TEST_F(TRandomOfSizeTest, GivesExactlyTheDigitsAsked) {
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

TEST_F(TRandomTest, BoundsBelowOneGiveZero) {
  for (const char* bound : {"1", "0", "-5", "-123456789012345"}) {
    TInteger x(77);
    x.Random(Big(bound));
    EXPECT_TRUE(x.IsZero()) << bound;
    EXPECT_TRUE(IsNormal(x));
  }
}

// Every value lies in 0 .. maxint-1 and is in normal form, for bounds of one to many groups
// (a top group of 1 makes most draws rejected).
TEST_F(TRandomTest, StaysBelowTheBound) {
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
TEST_F(TRandomTest, IsUniform) {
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

// The search from fixed generator states (AssignRandomPrime only seeds it from the clock
// first). Where the first 20000 candidates find a prime, the result is theirs.
TEST_F(TAssignRandomPrimeTest, KeepsTheFirstCandidatesResults) {
  struct TCase {
    uint32_t state;
    int32_t bits;
    bool mustMatch;
    const char* prime;
  };
  for (const TCase& c : {TCase{1, 64, true, "18138369428822947391"},
                         TCase{1, 64, false, "134837390813621759"},
                         TCase{1, 100, true, "672776818406850543077633372087"},
                         TCase{1, 100, false, "498156045737680856229532373"},
                         TCase{2, 100, true, "721698652769980004411872231031"},
                         TCase{3, 64, true, "14828458516710174361"},
                         TCase{3, 100, false, "923955340691301569050645279"}}) {
    RandSeed = c.state;
    TInteger x;
    ASSERT_TRUE(bigint::SearchRandomPrime(x, c.bits, "1234567", c.mustMatch));
    EXPECT_EQ(x.ConvertToDecimalString(false), c.prime) << c.state << ' ' << c.bits;
  }
  EXPECT_EQ(ScratchCount, 0);
}

// Every length from 2 bits is met: also from states whose first candidates give a prime far
// too short early, after which the lengthened moduli only give primes too long.
TEST_F(TAssignRandomPrimeTest, FindsEveryLengthAsked) {
  for (const uint32_t state : {352355708u, 2296981982u, 3515315391u}) {
    RandSeed = state;
    TInteger x;
    ASSERT_TRUE(bigint::SearchRandomPrime(x, 100, "1234567", true)) << state;
    EXPECT_EQ(x.BitCount(), 100);
    EXPECT_GT(mpz_probab_prime_p(ToMpz(x).get(), 30), 0) << x.ConvertToDecimalString(false);
  }
  for (const int32_t bits : {2, 3, 4, 5, 8, 16, 17, 31, 64, 100, 127}) {
    for (uint32_t state = 1; state <= 20; ++state) {
      RandSeed = state * 2654435761u;
      TInteger x;
      ASSERT_TRUE(bigint::SearchRandomPrime(x, bits, "1234567", true)) << bits << ' ' << state;
      ASSERT_EQ(x.BitCount(), bits);
      ASSERT_GT(mpz_probab_prime_p(ToMpz(x).get(), 30), 0) << x.ConvertToDecimalString(false);
      TInteger y;
      ASSERT_TRUE(bigint::SearchRandomPrime(y, bits, "1234567", false));
      ASSERT_GT(mpz_probab_prime_p(ToMpz(y).get(), 30), 0) << y.ConvertToDecimalString(false);
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

// A seed text that is not a positive integer bounds the random base by the default range:
// from one state it finds what the seed 7777777 finds.
TEST_F(TAssignRandomPrimeTest, SeedsThatAreNotPositiveIntegersUseTheDefaultRange) {
  RandSeed = 99;
  TInteger want;
  ASSERT_TRUE(bigint::SearchRandomPrime(want, 64, "7777777", true));
  for (const char* seed : {"0", "-17", "abc", "", "12x", "-1234567890"}) {
    RandSeed = 99;
    TInteger x;
    EXPECT_TRUE(bigint::SearchRandomPrime(x, 64, seed, true)) << '"' << seed << '"';
    EXPECT_EQ(x.Compare(want), 0) << '"' << seed << '"';
  }
}

// No probable prime has a bit length below 2: the search gives up after its 20000 candidates.
TEST_F(TAssignRandomPrimeTest, ImpossibleLengthsGiveFalseAndZero) {
  for (const int32_t bits : {0, -5}) {
    TInteger x(99);
    EXPECT_FALSE(x.AssignRandomPrime(bits, "1234567", true)) << bits;
    EXPECT_TRUE(x.IsZero());
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST_F(TBitCountTest, FixedResults) {
  for (const auto& [text, bits] : {std::pair{"0", 0}, std::pair{"1", 1}, std::pair{"255", 8},
                                   std::pair{"256", 9}, std::pair{"-5", 0},
                                   std::pair{"18446744073709551615", 64},
                                   std::pair{"18446744073709551616", 65}}) {
    EXPECT_EQ(Big(text).BitCount(), bits) << text;
  }
}

class BitCountOracle : public TBigIntBaseTest {};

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

INSTANTIATE_TEST_SUITE_P(Bases, BitCountOracle, ::testing::ValuesIn(kTestBases));

}  // namespace
