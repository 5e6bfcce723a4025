#pragma once
// The platform's 32-bit generator: one global 32-bit state, advanced at every draw by
// state := state * 134775813 + 1 (mod 2^32).

#include <cstdint>

#include "platform/extended.h"
#include "platform/lcg_jump.h"

// The generator's state; tests and fixed-seed runs set it directly.
extern uint32_t RandSeed;

// Seeds the state from the clock: the low 32 bits of the performance counter.
void Randomize();

inline constexpr uint32_t kRandSeedMultiplier = 134775813u;

// Advances a state one step: state * 134775813 + 1 (mod 2^32).
inline uint32_t AdvanceRandSeed(uint32_t& state) {
  return state = state * kRandSeedMultiplier + 1u;
}

// The state k steps after the given one, in O(log k).
constexpr uint32_t JumpRandSeed(uint32_t state, uint64_t k) {
  return LcgJump<uint32_t>(state, k, kRandSeedMultiplier, 1u);
}

// RandomBelow on a copy of the state, for sampling loops that keep it in a local variable.
inline uint32_t RandomBelowFrom(uint32_t& state, uint32_t n) {
  return static_cast<uint32_t>((static_cast<uint64_t>(AdvanceRandSeed(state)) * n) >> 32);
}

// Advances the state and returns the high 32 bits of new state * n: an integer in 0 ... n - 1.
inline uint32_t RandomBelow(uint32_t n) { return RandomBelowFrom(RandSeed, n); }

// Advances the state and returns it times 2^-32: a value in [0, 1).
inline Extended RandomFloat() { return static_cast<Extended>(AdvanceRandSeed(RandSeed)) * 0x1p-32L; }
