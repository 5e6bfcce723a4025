// Tests of Pow, Sqroot, NRoot and Factorial: their fixed results, GMP as the oracle (mpz_pow_ui,
// mpz_root, mpz_fac_ui) at two digit bases, and the message pump they call.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bigint/test_fixture.h"
#include "platform/message_pump.h"

namespace {

using TPowTest = TBigIntTest;
using TRootsTest = TBigIntTest;
using TFactorialTest = TBigIntTest;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Counts the calls of the message pump while it lives.
class TPumpCounter {
 public:
  TPumpCounter() : previous_(SetMessagePump([this] { ++calls; })) {}
  ~TPumpCounter() { SetMessagePump(previous_); }
  int calls = 0;

 private:
  std::function<void()> previous_;
};

struct TPowCase {
  int64_t base, exponent;
  const char* result;
};
constexpr TPowCase kPowCases[] = {
    {-3, 3, "-27"}, {-3, 2, "9"}, {0, 5, "0"},  {0, 0, "1"},  {7, 1, "7"},
    {2, -1, "0"},   {1, -1, "0"}, {-1, -1, "0"}, {-1, 7, "-1"}, {-2, 64, "18446744073709551616"},
    {99999, 2, "9999800001"},
};

TEST_F(TPowTest, FixedResults) {
  for (const TPowCase& c : kPowCases) {
    TInteger x(c.base);
    x.Pow(c.exponent);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.result) << c.base << "^" << c.exponent;
    EXPECT_TRUE(IsNormal(x));
  }
}

TEST_F(TPowTest, PumpsMessagesOncePerHalving) {
  TPumpCounter pump;
  TInteger x(3);
  x.Pow(1000);  // 1000 halves 9 times down to 1
  EXPECT_EQ(pump.calls, 9);
}

class PowersOracle : public TBigIntBaseTest {};

TEST_P(PowersOracle, PowAgreesWithGmp) {
  TOperands operands(1);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t size : {1, 2, 9, 40}) {
    for (const int64_t e : {2, 3, 7, 16, 31, 64}) {
      for (const bool negative : {false, true}) {
        const TInteger b = operands.Next(size, negative);
        TMpz expected;
        mpz_pow_ui(expected.get(), ToMpz(b).get(), static_cast<unsigned long>(e));
        TInteger x = b;
        x.Pow(e);
        ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << size << " groups ^ " << e;
        ASSERT_TRUE(IsNormal(x));
      }
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

struct TRootCase {
  const char* value;
  int64_t root;
  const char* result;
};
constexpr TRootCase kRootCases[] = {
    {"0", 2, "0"},
    {"1", 2, "1"},
    {"15", 2, "3"},
    {"16", 2, "4"},
    {"9223372036854775807", 2, "3037000499"},  // 2^63 - 1
    {"9223372036854775808", 2, "3037000499"},  // 2^63
    {"9223372030926249001", 2, "3037000499"},  // 3037000499^2
    {"9223372037000250000", 2, "3037000500"},  // 3037000500^2, just above 2^63
    {"9223372037000249999", 2, "3037000499"},
    {"9223372036854775807", 3, "2097151"},
    {"9223372036854775808", 3, "2097152"},  // 2^63 = 2097152^3
    {"27", 3, "3"},
    {"26", 3, "2"},
    {"27", 1, "0"},
    {"27", 0, "0"},
    {"-27", 3, "0"},
    {"123456789012345678901234567890", 200, "1"},
    {"123456789012345678901234567890", 99, "1"},
    {"123456789012345678901234567890", 96, "2"},  // 2^96 < value < 2^97
    {"123456789012345678901234567890", 97, "1"},
    {"1000", 4611686018427387904, "1"},                  // a root above 2^31
    {"123456789012345678901234567890", 4611686018427387904, "1"},
    {"123456789012345678901234567890", kMax, "1"},
};

TEST_F(TRootsTest, FixedResults) {
  for (const TRootCase& c : kRootCases) {
    TInteger x = Big(c.value);
    x.NRoot(c.root);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.result) << c.value << " root " << c.root;
    EXPECT_TRUE(IsNormal(x));
    if (c.root == 2) {
      TInteger y = Big(c.value);
      y.Sqroot();
      EXPECT_EQ(y, x);
    }
  }
  EXPECT_EQ(ScratchCount, 0);
}

// mpz_root's answer for value and r, and ours from the value at DigitBase.
void ExpectRootAsGmp(const TMpz& value, int64_t r) {
  TMpz expected;
  mpz_root(expected.get(), value.get(), static_cast<unsigned long>(r));
  TInteger x = FromMpz(value);
  x.NRoot(r);
  ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << value.Text() << " root " << r;
  ASSERT_TRUE(IsNormal(x));
}

// k^r + delta.
TMpz PowerPlus(const TMpz& k, int64_t r, long delta) {
  TMpz v;
  mpz_pow_ui(v.get(), k.get(), static_cast<unsigned long>(r));
  if (delta < 0) mpz_sub_ui(v.get(), v.get(), static_cast<unsigned long>(-delta));
  else mpz_add_ui(v.get(), v.get(), static_cast<unsigned long>(delta));
  return v;
}

// Roots against mpz_root: random values of all sizes (around 2^63 too), perfect powers q^r and
// their neighbours q^r - 1 and q^r + 1.
TEST_P(PowersOracle, RootsAgreeWithGmp) {
  TOperands operands(2);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int64_t r : {2, 3, 5, 7, 13}) {
    for (const int32_t size : {1, 2, 3, 4, 5, 12, 40}) {
      ExpectRootAsGmp(ToMpz(operands.Next(size * GroupDigits / 5 + 1, false)), r);
      // A perfect power and its neighbours, with roots of about size groups.
      TMpz q = ToMpz(operands.Next((size + static_cast<int32_t>(r) - 1) / static_cast<int32_t>(r) + 1, false));
      if (size <= 4) mpz_fdiv_q_2exp(q.get(), q.get(), static_cast<unsigned long>(size * 7));
      if (mpz_sgn(q.get()) == 0) mpz_set_ui(q.get(), 2);
      for (const long delta : {-1l, 0l, 1l}) ExpectRootAsGmp(PowerPlus(q, r, delta), r);
    }
  }
  // Values just below and above 2^63.
  TMpz two;
  mpz_set_ui(two.get(), 2);
  for (long delta = -3; delta <= 3; ++delta) {
    const TMpz v = PowerPlus(two, 63, delta);
    for (const int64_t r : {2, 3, 4, 5, 9, 21, 62, 63, 64}) ExpectRootAsGmp(v, r);
  }
  EXPECT_EQ(ScratchCount, 0);
}

// Large root orders with small roots, where the iteration once stepped below the root and
// gave up with 0: 7^108 - 1, 17^274 - 1, and random values of a few hundred digits.
TEST_P(PowersOracle, LargeRootOrdersGiveTheFloorRoot) {
  struct TCase {
    int64_t k, r;
    long delta;
    const char* root;
  };
  for (const TCase& c : {TCase{7, 108, -1, "6"}, TCase{7, 108, 0, "7"}, TCase{17, 274, -1, "16"},
                         TCase{17, 274, 0, "17"}}) {
    TMpz k;
    mpz_set_ui(k.get(), static_cast<unsigned long>(c.k));
    TInteger x = FromMpz(PowerPlus(k, c.r, c.delta));
    x.NRoot(c.r);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.root) << c.k << "^" << c.r << " + " << c.delta;
  }
  TOperands operands(3);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (const int32_t digits : {150, 300, 420}) {
    for (const int64_t r : {200, 429, 1000}) {
      const TInteger v = operands.Next(digits / GroupDigits, false);
      ExpectRootAsGmp(ToMpz(v), r);
    }
  }
}

// Every root order from 2 to 1100 on values of 1 to 600 digits around perfect powers k^r - 1,
// k^r, k^r + 1: small k, and k of about a tenth, a half and all of the 600-digit range.
TEST_P(PowersOracle, RootsAroundPerfectPowersAgreeWithGmp) {
  std::mt19937_64 rng(TestSeed() + 4);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  for (int64_t r = 2; r <= 1100; ++r) {
    std::vector<TMpz> ks;
    for (const unsigned long small : {2ul, 3ul, 6ul, 7ul, 10ul, 16ul, 17ul, 99ul}) {
      TMpz k;
      mpz_set_ui(k.get(), small);
      ks.push_back(k);
    }
    for (const int digits : {60, 300, 599}) {
      const auto rootDigits = static_cast<int64_t>(digits) / r;
      if (rootDigits < 2) continue;
      std::string text(static_cast<size_t>(rootDigits), '0');
      for (auto& c : text) c = static_cast<char>('0' + rng() % 10);
      text[0] = '4';
      ks.push_back(TMpz(text));
    }
    for (const TMpz& k : ks) {
      if (mpz_sizeinbase(k.get(), 10) * static_cast<size_t>(r) > 601 + static_cast<size_t>(r)) {
        continue;  // k^r beyond 600 digits
      }
      for (const long delta : {-1l, 0l, 1l}) {
        const TMpz v = PowerPlus(k, r, delta);
        if (mpz_sizeinbase(v.get(), 10) > 600) continue;
        ExpectRootAsGmp(v, r);
      }
    }
  }
}

// The divide-and-conquer square root against mpz_sqrt at every digit base, over lengths
// from the 64-bit base case through the uneven splits to roots whose low half is squared by
// Karatsuba; random values, perfect squares and their neighbours, top groups 1 and B-1 (the
// largest and no scaling before the root).
TEST_F(TRootsTest, SquareRootAgreesWithGmpAtEveryBase) {
  std::mt19937_64 rng(TestSeed() + 5);
  for (const int32_t base : {10, 100, 1000, 10000, 100000, 1000000}) {
    SetDigitBase(base);
    SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << base);
    for (const int32_t groups : {2, 3, 4, 5, 6, 7, 9, 13, 20, 21, 37, 64, 65, 170, 330, 700}) {
      for (int kind = 0; kind < 4; ++kind) {
        const TInteger x = RandomOperand(rng, groups, static_cast<TOperandKind>(kind), false, base);
        TMpz value = ToMpz(x);
        TMpz expected;
        mpz_sqrt(expected.get(), value.get());
        TInteger y = x;
        y.Sqroot();
        ASSERT_EQ(ToMpz(y).Text(), expected.Text()) << groups << " groups, kind " << kind;
        ASSERT_TRUE(IsNormal(y));
        // expected^2 - 1, expected^2, expected^2 + 1
        for (const long delta : {-1l, 0l, 1l}) {
          const TMpz v = PowerPlus(expected, 2, delta);
          TMpz want;
          mpz_sqrt(want.get(), v.get());
          TInteger z = FromMpz(v);
          z.Sqroot();
          ASSERT_EQ(ToMpz(z).Text(), want.Text()) << groups << " groups, square + " << delta;
        }
      }
    }
  }
  SetDigitBase(100000);
  EXPECT_EQ(ScratchCount, 0);
}

// A record created under another digit base keeps its base through every path of the roots
// and the factorial, and the value is right.
TEST_F(TRootsTest, ResultsKeepTheRecordsOwnBase) {
  SetDigitBase(1000);
  const TInteger value = Big("123456789012345678901234567890123456789012345678901234567890");
  const TInteger small = 4000;
  SetDigitBase(100000);
  for (const int64_t r : {2, 3, 7, 200}) {
    TInteger x = value;
    x.NRoot(r);
    TMpz expected;
    mpz_root(expected.get(), ToMpz(value).get(), static_cast<unsigned long>(r));
    EXPECT_EQ(x.Base, 1000) << "root " << r;
    EXPECT_EQ(ToMpz(x).Text(), expected.Text()) << "root " << r;
    EXPECT_TRUE(IsNormal(x));
  }
  TInteger f = small;
  f.Factorial();
  TMpz expected;
  mpz_fac_ui(expected.get(), 4000);
  EXPECT_EQ(f.Base, 1000);
  EXPECT_EQ(ToMpz(f).Text(), expected.Text());
  EXPECT_EQ(ScratchCount, 0);
}

TEST_F(TFactorialTest, FixedResults) {
  for (const auto& [n, result] : {std::pair{"0", "1"}, std::pair{"1", "1"}, std::pair{"2", "2"},
                                  std::pair{"5", "120"},
                                  std::pair{"25", "15511210043330985984000000"},
                                  std::pair{"-5", "-5"}, std::pair{"2147483647", "2147483647"},
                                  std::pair{"99999999999999", "99999999999999"}}) {
    TInteger x = Big(n);
    x.Factorial();
    EXPECT_EQ(x.ConvertToDecimalString(false), result) << n << "!";
  }
}

// Small values (one leaf), several leaves and tree levels, and a value past 46341, above
// which two neighbouring factors no longer share a 31-bit chunk.
TEST_P(PowersOracle, FactorialAgreesWithGmp) {
  for (const unsigned long n : {3ul, 10ul, 21ul, 100ul, 997ul, 3000ul, 5003ul, 46349ul}) {
    TMpz expected;
    mpz_fac_ui(expected.get(), n);
    TInteger x(static_cast<int64_t>(n));
    x.Factorial();
    ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << n << "!";
    ASSERT_TRUE(IsNormal(x));
  }
}

TEST_F(TFactorialTest, PumpsMessagesWhenTheCounterMatchesTheMask) {
  TPumpCounter pump;
  TInteger x(200);
  x.Factorial();  // the factors 79, 95, 111 and 127 match the mask 79 below 200
  EXPECT_EQ(pump.calls, 4);
}

INSTANTIATE_TEST_SUITE_P(Bases, PowersOracle, ::testing::ValuesIn(kTestBases));

}  // namespace
