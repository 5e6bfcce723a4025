// Tests of Pow, Sqroot, NRoot and Factorial: their fixed results, GMP as the oracle (mpz_pow_ui,
// mpz_root, mpz_fac_ui) at two digit bases, and the message pump they call.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "bigint/ops_test_support.h"
#include "platform/message_pump.h"

namespace {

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

TEST(Pow, FixedResults) {
  for (const TPowCase& c : kPowCases) {
    TInteger x(c.base);
    x.Pow(c.exponent);
    EXPECT_EQ(x.ConvertToDecimalString(false), c.result) << c.base << "^" << c.exponent;
    EXPECT_TRUE(IsNormal(x));
  }
}

TEST(Pow, PumpsMessagesOncePerHalving) {
  TPumpCounter pump;
  TInteger x(3);
  x.Pow(1000);  // 1000 halves 9 times down to 1
  EXPECT_EQ(pump.calls, 9);
}

class PowersOracle : public TAtBase {};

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

TEST(Roots, FixedResults) {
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

// Roots against mpz_root: random values of all sizes (around 2^63 too), perfect powers q^r and
// their neighbours q^r - 1 and q^r + 1.
TEST_P(PowersOracle, RootsAgreeWithGmp) {
  TOperands operands(2);
  SCOPED_TRACE(testing::Message() << "seed " << TestSeed() << ", base " << DigitBase);
  auto check = [](const TMpz& value, int64_t r) {
    TMpz expected;
    mpz_root(expected.get(), value.get(), static_cast<unsigned long>(r));
    TInteger x = FromMpz(value);
    x.NRoot(r);
    ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << value.Text() << " root " << r;
    ASSERT_TRUE(IsNormal(x));
  };
  for (const int64_t r : {2, 3, 5, 7, 13}) {
    for (const int32_t size : {1, 2, 3, 4, 5, 12, 40}) {
      check(ToMpz(operands.Next(size * GroupDigits / 5 + 1, false)), r);
      // A perfect power and its neighbours, with roots of about size groups.
      TMpz q = ToMpz(operands.Next((size + static_cast<int32_t>(r) - 1) / static_cast<int32_t>(r) + 1, false));
      if (size <= 4) mpz_fdiv_q_2exp(q.get(), q.get(), static_cast<unsigned long>(size * 7));
      if (mpz_sgn(q.get()) == 0) mpz_set_ui(q.get(), 2);
      TMpz power;
      mpz_pow_ui(power.get(), q.get(), static_cast<unsigned long>(r));
      for (const int delta : {-1, 0, 1}) {
        TMpz v;
        if (delta < 0) mpz_sub_ui(v.get(), power.get(), 1);
        else mpz_add_ui(v.get(), power.get(), static_cast<unsigned long>(delta));
        check(v, r);
      }
    }
  }
  // Values just below and above 2^63.
  for (int delta = -3; delta <= 3; ++delta) {
    TMpz v;
    mpz_ui_pow_ui(v.get(), 2, 63);
    if (delta < 0) mpz_sub_ui(v.get(), v.get(), static_cast<unsigned long>(-delta));
    else mpz_add_ui(v.get(), v.get(), static_cast<unsigned long>(delta));
    for (const int64_t r : {2, 3, 4, 5, 9, 21, 62, 63, 64}) check(v, r);
  }
  EXPECT_EQ(ScratchCount, 0);
}

TEST(Factorial, FixedResults) {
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

TEST_P(PowersOracle, FactorialAgreesWithGmp) {
  for (const unsigned long n : {10ul, 21ul, 100ul, 997ul, 3000ul}) {
    TMpz expected;
    mpz_fac_ui(expected.get(), n);
    TInteger x(static_cast<int64_t>(n));
    x.Factorial();
    ASSERT_EQ(ToMpz(x).Text(), expected.Text()) << n << "!";
    ASSERT_TRUE(IsNormal(x));
  }
}

TEST(Factorial, PumpsMessagesWhenTheCounterMatchesTheMask) {
  TPumpCounter pump;
  TInteger x(200);
  x.Factorial();  // the factors 79, 95, 111 and 127 match the mask 79 below 200
  EXPECT_EQ(pump.calls, 4);
}

INSTANTIATE_TEST_SUITE_P(Bases, PowersOracle, testing::ValuesIn(kTestBases));

}  // namespace
