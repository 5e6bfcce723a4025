#pragma once
// For tests: an independent reference for the jump-ahead of a generator x := a * x + c
// (mod 2^w), and the checks both of the program's generators go through.

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

// The state k steps after x in closed form, with GMP: a^k x + c (a^k - 1) / (a - 1) mod 2^w.
// The quotient is exact because a^k is taken modulo 2^w (a - 1), where a^k - 1 stays divisible
// by a - 1. Needs a > 1 and w <= 64.
inline uint64_t LcgJumpClosedForm(uint64_t x, uint64_t k, uint64_t a, uint64_t c, unsigned w) {
  mpz_t big_a, big_k, modulus, power, result;
  mpz_inits(big_a, big_k, modulus, power, result, nullptr);
  mpz_set_ui(big_a, a);
  mpz_set_ui(big_k, k);
  mpz_set_ui(modulus, a - 1);
  mpz_mul_2exp(modulus, modulus, w);
  mpz_powm(power, big_a, big_k, modulus);  // a^k mod 2^w (a - 1)
  mpz_sub_ui(result, power, 1);
  mpz_divexact_ui(result, result, a - 1);  // (a^k - 1) / (a - 1), mod 2^w
  mpz_mul_ui(result, result, c);
  mpz_addmul_ui(result, power, x);
  mpz_fdiv_r_2exp(result, result, w);
  const uint64_t value = mpz_get_ui(result);
  mpz_clears(big_a, big_k, modulus, power, result, nullptr);
  return value;
}

// One generator under test: its jump, its single step, and its constants for the reference.
template <class U>
struct TJumpingGenerator {
  U (*jump)(U state, uint64_t k);
  U a, c;
  unsigned bits;

  U Step(U state) const { return static_cast<U>(state * a + c); }
  U ClosedForm(U state, uint64_t k) const {
    return static_cast<U>(LcgJumpClosedForm(state, k, a, c, bits));
  }
};

// The jump equals stepping for every k from `first` to first + count - 1, the stepping started
// from the closed form at `first`.
template <class U>
void ExpectJumpsFollowSteps(const TJumpingGenerator<U>& g, U seed, uint64_t first,
                            uint64_t count) {
  U stepped = g.ClosedForm(seed, first);
  for (uint64_t i = 0; i < count; ++i) {
    ASSERT_EQ(g.jump(seed, first + i), stepped) << "seed " << seed << " k " << first + i;
    stepped = g.Step(stepped);
  }
}

// Stretches of k stepped through: from 0 on, around 2^32 (past a 32-bit count and the 32-bit
// generator's period) and beyond, and up to the largest k.
struct TJumpWindow {
  uint64_t first, count;
};
inline constexpr TJumpWindow kJumpWindows[] = {{0, 1u << 18},
                                               {(uint64_t{1} << 32) - 3000, 6000},
                                               {(uint64_t{1} << 33) + 12345, 3000},
                                               {(uint64_t{1} << 63) - 1000, 2000},
                                               {~uint64_t{0} - 2000, 2001}};

template <class U>
void ExpectJumpsFollowStepsInWindows(const TJumpingGenerator<U>& g, U seed) {
  for (const TJumpWindow& w : kJumpWindows) ExpectJumpsFollowSteps(g, seed, w.first, w.count);
}

// The jump equals the closed form at random k below 2^64 and composes: jump(jump(s, i), j) is
// jump(s, i + j). The random seed is printed for a replay.
template <class U>
void ExpectRandomJumpsMatchClosedForm(const TJumpingGenerator<U>& g, int draws) {
  const uint64_t replay = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(replay));
  std::mt19937_64 random(replay);
  for (int n = 0; n < draws; ++n) {
    const U seed = static_cast<U>(random());
    const uint64_t k = random();
    ASSERT_EQ(g.jump(seed, k), g.ClosedForm(seed, k)) << "seed " << seed << " k " << k;
    const uint64_t i = k >> 1, j = random() >> 1;
    ASSERT_EQ(g.jump(g.jump(seed, i), j), g.jump(seed, i + j)) << "i " << i << " j " << j;
  }
}
