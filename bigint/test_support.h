#pragma once
// Helpers shared by the big-integer tests, fuzz targets and benchmarks (the test-only library
// rngchisq::bigint_testing): GMP values as the oracle, the conversion between TInteger and GMP
// through decimal text, and random operands.

#include <gmp.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "bigint/tinteger.h"

// An owned GMP integer.
class TMpz {
 public:
  TMpz() { mpz_init(value_); }
  explicit TMpz(std::string_view decimal);
  TMpz(const TMpz& other) { mpz_init_set(value_, other.value_); }
  TMpz& operator=(const TMpz& other) {
    mpz_set(value_, other.value_);
    return *this;
  }
  ~TMpz() { mpz_clear(value_); }

  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }
  // Decimal text, '-' for a negative value.
  std::string Text() const;

 private:
  mpz_t value_;
};

// The value of x as a GMP integer, read from its decimal text.
TMpz ToMpz(const TInteger& x);
// A record at DigitBase holding the value of z, built from its decimal text.
TInteger FromMpz(const TMpz& z);

// The value of a decimal text, at DigitBase.
TInteger Big(std::string_view text);

// The seed of the randomised tests: BIGINT_TEST_SEED from the environment when set, else a
// fixed default, so that a failure printed with its seed can be replayed.
uint64_t TestSeed();

// How the groups of a random operand are drawn.
enum class TOperandKind {
  Random,     // every group uniform in 0 .. B-1 (the top one non-zero)
  AllMax,     // every group B-1: the largest carries
  ZeroRuns,   // random groups with runs of zero groups inside
  TopOne,     // top group 1 over random groups
};

// A random operand in normal form with exactly `groups` groups at base `base`, of the given
// kind, negative when `negative` is true (zero for fewer than one group). Its Base is `base`.
TInteger RandomOperand(std::mt19937_64& rng, int32_t groups, TOperandKind kind, bool negative,
                       int32_t base);

// Text naming a kind, for failure traces.
const char* KindName(TOperandKind kind);

// Empty when x is in normal form (groups in 0 .. Base-1, top group non-zero unless the
// value is zero, Sign matching), else a description of the first defect.
std::string NormalFormDefect(const TInteger& x);

// Groups and sign as text ("-[12, 0, 99999]"), for failure messages.
std::string Describe(const TInteger& x);

// True when both records hold the same groups, sign and base.
bool SameRecord(const TInteger& a, const TInteger& b);

// Random operands at DigitBase, cycling through the operand kinds; seeded with TestSeed().
class TOperands {
 public:
  explicit TOperands(uint64_t salt = 0) : rng_(TestSeed() + salt) {}

  // An operand of `groups` groups of the next kind, negative when asked.
  TInteger Next(int32_t groups, bool negative);
  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
  uint32_t next_ = 0;
};
