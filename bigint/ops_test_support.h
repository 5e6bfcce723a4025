#pragma once
// Helpers of the tests of division, number theory, primality, operators and hexadecimal text:
// values from text, the normal-form check, a fixture that runs a test at a given digit base,
// and a source of random operands of every kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "bigint/test_support.h"
#include "bigint/tinteger.h"

// The value of a decimal text, at DigitBase.
inline TInteger Big(std::string_view text) {
  TInteger x;
  x.Assign(text);
  return x;
}

// Success when x is in normal form, else the defect.
inline ::testing::AssertionResult IsNormal(const TInteger& x) {
  const std::string defect = NormalFormDefect(x);
  if (defect.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << defect << ": " << Describe(x);
}

// Runs a test at the digit base of its parameter and restores the default base afterwards.
class TAtBase : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SetDigitBase(GetParam()); }
  void TearDown() override { SetDigitBase(100000); }
};

// The default base and the largest one (whose intermediates are the largest).
inline constexpr int32_t kTestBases[] = {100000, 1000000};

// Random operands at DigitBase, cycling through the operand kinds; seeded with TestSeed().
class TOperands {
 public:
  explicit TOperands(uint64_t salt = 0) : rng_(TestSeed() + salt) {}

  // An operand of `groups` groups of the next kind, negative when asked.
  TInteger Next(int32_t groups, bool negative) {
    static constexpr TOperandKind kKinds[] = {TOperandKind::Random, TOperandKind::AllMax,
                                              TOperandKind::ZeroRuns, TOperandKind::TopOne};
    const TOperandKind kind = kKinds[next_++ % 4];
    return RandomOperand(rng_, groups, kind, negative, DigitBase);
  }
  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
  uint32_t next_ = 0;
};
