#include <gtest/gtest.h>

#include <cstdint>

#include "primes/primes.h"

namespace {

// What an ordinary global of a program that links the table sees while it is constructed.
struct TStartupView {
  TStartupView()
      : nbrprimes(Primes.nbrprimes), top(Primes.Prime.empty() ? 0 : Primes.MaxPrimeInTable()) {}
  int32_t nbrprimes;
  int64_t top;
};

const TStartupView startup_view;

TEST(GlobalPrimes, BuiltBeforeOrdinaryGlobals) {
  EXPECT_EQ(startup_view.nbrprimes, 78499);
  EXPECT_EQ(startup_view.top, 1000003);
}

}  // namespace
