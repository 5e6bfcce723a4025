#pragma once
// Operands of the big-integer benchmarks: random decimal texts of a given length, read into
// a TInteger and into a GMP integer, so that both sides work on the same values.

#include <gmp.h>

#include <cstdint>
#include <random>
#include <string>

#include "bigint/test_support.h"
#include "bigint/tinteger.h"

// A random decimal text of `digits` digits (the first non-zero), fixed by `seed`.
inline std::string RandomDecimal(int64_t digits, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text(static_cast<size_t>(digits), '0');
  for (auto& c : text) c = static_cast<char>('0' + digit(rng));
  if (text[0] == '0') text[0] = '7';
  return text;
}

// One operand on both sides.
struct TBenchOperand {
  explicit TBenchOperand(int64_t digits, uint64_t seed)
      : text(RandomDecimal(digits, seed)), gmp(text) {
    ours.Assign(text);
  }
  std::string text;
  TInteger ours;
  TMpz gmp;
};

// The decimal sizes every benchmark runs at.
#define BIGINT_BENCH_SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)
// The same up to 10^6 digits, for the routines of subquadratic cost.
#define BIGINT_BENCH_LARGE_SIZES BIGINT_BENCH_SIZES->Arg(1000000)
