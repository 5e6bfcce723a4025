#pragma once
// The program's 64-bit linear congruential generator: one global state, advanced by
// state := state * 6364136223846793005 + 1 (mod 2^64).

#include <cstdint>

#include "platform/extended.h"
#include "platform/lcg_jump.h"

// The generator's state: 0 at start-up; tests and fixed-seed runs read and set it directly.
extern uint64_t Lcg64State;

// Seeds the state with the current count of the performance counter.
void Lcg64Seed();

inline constexpr uint64_t kLcg64Multiplier = 6364136223846793005u;

// Advances a state one step: state * 6364136223846793005 + 1 (mod 2^64).
inline uint64_t AdvanceLcg64State(uint64_t& state) { return state = state * kLcg64Multiplier + 1u; }

// Lcg64Next on a given state, for sampling loops that keep it in a local variable: advances
// the state and returns the new state times 2^-64, exactly: a value in [0, 1). The unsigned
// state is loaded as the signed value state - 2^63 and 2^63 added back, both exact in extended
// precision, which spares the branch of an unsigned conversion.
inline Extended Lcg64NextFrom(uint64_t& state) {
  const int64_t shifted = static_cast<int64_t>(AdvanceLcg64State(state) ^ (uint64_t{1} << 63));
  return (static_cast<Extended>(shifted) + 0x1p63L) * 0x1p-64L;
}

// Advances the global state and returns the new state times 2^-64.
inline Extended Lcg64Next() { return Lcg64NextFrom(Lcg64State); }

// Lcg64RangeFrom for bounds above 2^63 - 1, whose product may not fit the signed truncation.
uint64_t Lcg64RangeWideFrom(uint64_t& state, uint64_t n);

// Lcg64Range on a given state: one Lcg64NextFrom value times n, rounded to extended and
// truncated toward zero: 0 ... n - 1 for 1 <= n <= 2^63 - 1, and 0 for n = 0. A larger bound
// whose product reaches 2^63 raises the invalid-operation error.
inline uint64_t Lcg64RangeFrom(uint64_t& state, uint64_t n) {
  if (n > static_cast<uint64_t>(INT64_MAX)) return Lcg64RangeWideFrom(state, n);
  const Extended p = Lcg64NextFrom(state) * static_cast<Extended>(n);
  return static_cast<uint64_t>(static_cast<int64_t>(p));
}

// One Lcg64Next value of the global state times n, as Lcg64RangeFrom.
inline uint64_t Lcg64Range(uint64_t n) { return Lcg64RangeFrom(Lcg64State, n); }

// The state k steps after the given one, in O(log k).
constexpr uint64_t Lcg64Jump(uint64_t state, uint64_t k) {
  return LcgJump<uint64_t>(state, k, kLcg64Multiplier, 1u);
}
