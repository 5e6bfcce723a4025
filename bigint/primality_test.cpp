// Tests of IsProbablyPrime and Getnextprime: the fixed cases, every n below three million
// against mpz_probab_prime_p, structured large values (Carmichael numbers, strong
// pseudoprimes to small bases, products of two large primes, primes of 100 to 1000 digits),
// and Getnextprime against mpz_nextprime.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bigint/test_fixture.h"
#include "platform/system_random.h"

namespace {

using TIsProbablyPrimeTest = TBigIntTest;
using TGetnextprimeTest = TBigIntTest;

// The generator's seed for the Miller-Rabin witnesses, so that a run can be replayed.
constexpr uint32_t kWitnessSeed = 20261222;

bool GmpIsPrime(const TMpz& n) { return mpz_probab_prime_p(n.get(), 30) > 0; }

struct TPrimeCase {
  const char* n;
  bool prime;
};
constexpr TPrimeCase kPrimeCases[] = {
    {"0", false},      {"1", false},      {"4", false},     {"9", false},     {"10", false},
    {"2", true},       {"3", true},       {"5", true},      {"7", true},      {"11", true},
    {"13", true},      {"49", false},     {"91", false},    {"119", false},   {"121", false},
    {"127", true},     {"999983", true},  {"1000003", true}, {"56052361", false},
    {"-7", false},     {"-2", false},     {"-1000003", false},
};

TEST_F(TIsProbablyPrimeTest, FixedCases) {
  RandSeed = kWitnessSeed;
  for (const TPrimeCase& c : kPrimeCases) EXPECT_EQ(Big(c.n).IsProbablyPrime(), c.prime) << c.n;
  EXPECT_EQ(ScratchCount, 0);
}

// The seed whose next draw advances the state to `state`: the multiplier is odd, so it has an
// inverse modulo 2^32 (Newton's iteration doubles the correct low bits each step).
uint32_t SeedBefore(uint32_t state) {
  uint32_t inverse = 134775813u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  return (state - 1u) * inverse;
}

// The state after the witness draws of `rounds` Miller-Rabin rounds from `seed`: one draw
// with bound 999999 per round, again while it is below 2.
uint32_t StateAfterRounds(uint32_t seed, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    while (RandomBelowFrom(seed, 999999) < 2) {
    }
  }
  return seed;
}

// The test draws exactly the witnesses of the rounds it runs: ten for a prime (a draw below
// 2, here forced on the first, is drawn again), one for a composite its first round exposes,
// none for values decided before the rounds.
TEST_F(TIsProbablyPrimeTest, DrawsTheWitnessesOfTheRoundsItRuns) {
  const uint32_t redraw = SeedBefore(5);  // state 5 draws 0
  struct TDrawCase {
    const char* n;
    uint32_t seed;
    int rounds;
  };
  const TDrawCase cases[] = {
      {"1000003", kWitnessSeed, 10},
      {"1000003", redraw, 10},
      {"1000001", kWitnessSeed, 0},  // 101 divides it
      {"1000009", kWitnessSeed, 1},  // 293 * 3413
      {"170141183460469231731687303715884105727", redraw, 10},  // 2^127 - 1
      {"170141183460469231731687303715884105729", kWitnessSeed, 0},  // 3 divides it
      {"1427247692705959880439315947500961989719490561", redraw, 1},  // (2^61 - 1)(2^89 - 1)
  };
  uint32_t state = redraw;
  ASSERT_EQ(RandomBelowFrom(state, 999999), 0u);
  for (const TDrawCase& c : cases) {
    const TMpz z(c.n);
    RandSeed = c.seed;
    EXPECT_EQ(Big(c.n).IsProbablyPrime(), GmpIsPrime(z)) << c.n;
    EXPECT_EQ(RandSeed, StateAfterRounds(c.seed, c.rounds)) << c.n;
  }
}

// Exact below 10^6, Miller-Rabin from there on.
TEST_F(TIsProbablyPrimeTest, AgreesWithGmpOnEveryValueBelowThreeMillion) {
  RandSeed = kWitnessSeed;
  TInteger n;
  TMpz z;
  for (int64_t v = 0; v < 3000000; ++v) {
    n.Assign(v);
    mpz_set_si(z.get(), v);
    ASSERT_EQ(n.IsProbablyPrime(), mpz_probab_prime_p(z.get(), 30) > 0) << v;
  }
}

// Values GMP knows to be composite although they fool weaker tests.
const char* const kStrongPseudoprimes[] = {
    "2047",                        // strong pseudoprime to base 2
    "3215031751",                  // to bases 2, 3, 5, 7
    "2152302898747",               // to bases 2 .. 11
    "3474749660383",               // to bases 2 .. 13
    "341550071728321",             // to bases 2 .. 17
    "3825123056546413051",         // to bases 2 .. 23
    "318665857834031151167461",    // to bases 2 .. 37
    "3317044064679887385961981",   // to bases 2 .. 41
};

// Carmichael numbers (6k + 1)(12k + 1)(18k + 1) with all three factors prime, from k0 on.
std::vector<TMpz> ChernickCarmichaels(unsigned long k0, size_t count) {
  std::vector<TMpz> found;
  for (unsigned long k = k0; found.size() < count; ++k) {
    TMpz f[3];
    const unsigned long m[3] = {6, 12, 18};
    bool allPrime = true;
    for (int i = 0; i < 3 && allPrime; ++i) {
      mpz_set_ui(f[i].get(), m[i]);
      mpz_mul_ui(f[i].get(), f[i].get(), k);
      mpz_add_ui(f[i].get(), f[i].get(), 1);
      allPrime = GmpIsPrime(f[i]);
    }
    if (!allPrime) continue;
    TMpz n;
    mpz_mul(n.get(), f[0].get(), f[1].get());
    mpz_mul(n.get(), n.get(), f[2].get());
    found.push_back(n);
  }
  return found;
}

// A random prime of about `digits` decimal digits (up to a hundred), from GMP.
TMpz RandomPrime(TOperands& operands, int32_t digits) {
  TMpz p = ToMpz(operands.Next((digits + GroupDigits - 1) / GroupDigits, false));
  mpz_nextprime(p.get(), p.get());
  return p;
}

class PrimalityOracle : public TBigIntBaseTest {};

TEST_P(PrimalityOracle, StructuredCompositesAreRejected) {
  RandSeed = kWitnessSeed;
  TOperands operands(6);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  std::vector<TMpz> composites;
  for (const char* text : kStrongPseudoprimes) composites.emplace_back(text);
  for (const TMpz& n : ChernickCarmichaels(1, 12)) composites.push_back(n);
  for (const TMpz& n : ChernickCarmichaels(1000000000ul, 6)) composites.push_back(n);
  // Products of two large primes, and a prime squared.
  for (const int32_t digits : {10, 30, 60}) {
    const TMpz p = RandomPrime(operands, digits), q = RandomPrime(operands, digits + 3);
    TMpz n;
    mpz_mul(n.get(), p.get(), q.get());
    composites.push_back(n);
    mpz_mul(n.get(), p.get(), p.get());
    composites.push_back(n);
  }
  for (const TMpz& n : composites) {
    ASSERT_FALSE(GmpIsPrime(n)) << n.Text();
    EXPECT_FALSE(FromMpz(n).IsProbablyPrime()) << n.Text();
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST_P(PrimalityOracle, RandomValuesAgreeWithGmp) {
  RandSeed = kWitnessSeed;
  TOperands operands(7);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t groups : {2, 3, 4, 8, 12}) {
    for (int i = 0; i < 300; ++i) {
      const TInteger n = operands.Next(groups, false);
      ASSERT_EQ(n.IsProbablyPrime(), GmpIsPrime(ToMpz(n))) << n.ConvertToDecimalString(false);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, PrimalityOracle, ::testing::ValuesIn(kTestBases));

// Primes 3^e + k of 100, 201, 300, 500 and 1000 digits (k the smallest even offset that gives
// a prime), whose groups look random.
struct TPowerPrime {
  unsigned long exponent, offset;
};
constexpr TPowerPrime kLargePrimes[] = {
    {209, 188}, {419, 442}, {628, 278}, {1047, 356}, {2095, 1534},
};

TMpz PowerOfThreePlus(unsigned long exponent, unsigned long offset) {
  TMpz n;
  mpz_ui_pow_ui(n.get(), 3, exponent);
  mpz_add_ui(n.get(), n.get(), offset);
  return n;
}

TEST_F(TIsProbablyPrimeTest, AcceptsPrimesOf100To1000Digits) {
  RandSeed = kWitnessSeed;
  for (const TPowerPrime& c : kLargePrimes) {
    const TMpz p = PowerOfThreePlus(c.exponent, c.offset);
    ASSERT_TRUE(GmpIsPrime(p)) << "3^" << c.exponent << " + " << c.offset;
    EXPECT_TRUE(FromMpz(p).IsProbablyPrime()) << "3^" << c.exponent << " + " << c.offset;
    // The odd values just below are composite (the offset is the smallest one).
    const TMpz below = PowerOfThreePlus(c.exponent, c.offset - 2);
    EXPECT_FALSE(FromMpz(below).IsProbablyPrime()) << "3^" << c.exponent << " + " << c.offset - 2;
  }
  // Products of two of them.
  for (size_t i = 0; i + 1 < 4; ++i) {
    TMpz n;
    mpz_mul(n.get(), PowerOfThreePlus(kLargePrimes[i].exponent, kLargePrimes[i].offset).get(),
            PowerOfThreePlus(kLargePrimes[i + 1].exponent, kLargePrimes[i + 1].offset).get());
    EXPECT_FALSE(FromMpz(n).IsProbablyPrime()) << "product " << i;
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST_F(TGetnextprimeTest, FixedCases) {
  RandSeed = kWitnessSeed;
  for (const auto& [n, next] : {std::pair{"0", "3"}, std::pair{"1", "3"}, std::pair{"2", "3"},
                                std::pair{"13", "17"}, std::pair{"14", "17"},
                                std::pair{"999983", "1000003"}, std::pair{"-5", "3"},
                                std::pair{"-123456789012345678901234567890", "3"}}) {
    TInteger x = Big(n);
    x.Getnextprime();
    EXPECT_EQ(x.ConvertToDecimalString(false), next) << n;
  }
}

TEST_F(TGetnextprimeTest, AgreesWithGmp) {
  RandSeed = kWitnessSeed;
  TOperands operands(9);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed());
  for (const int32_t groups : {1, 2, 3, 4, 12, 20}) {
    for (int i = 0; i < 8; ++i) {
      const TInteger start = operands.Next(groups, false);
      TMpz expected = ToMpz(start);
      if (mpz_cmp_ui(expected.get(), 2) < 0) continue;  // below 2 the result is 3, not 2
      mpz_nextprime(expected.get(), expected.get());
      TInteger x = start;
      x.Getnextprime();
      ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << start.ConvertToDecimalString(false);
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

}  // namespace
