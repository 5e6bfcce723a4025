#pragma once
// The linear complexity of bit sequences: Berlekamp-Massey, and the law for random sequences.

#include <cstdint>
#include <vector>

#include "platform/extended.h"

// The length of the shortest linear feedback shift register that makes bits s_0 ... s_{M-1}
// (s_j = bits[j]), by the Berlekamp-Massey algorithm on 64 coefficients a word.
uint32_t LinearComplexity(const std::vector<uint8_t>& bits);

// P(linear complexity = l) for M random bits, l = 0 ... M: of the 2^M sequences 1 has
// complexity 0, 2^(2l - 1) complexity l for 1 <= l <= M / 2, 2^(2 (M - l)) for l > M / 2
// (Gustavson 1976; Rueppel).
Extended ComplexityProbability(uint32_t M, uint32_t l);

// The seven classes of the complexity's deviation from c = ceil(M / 2): c - 3 and below,
// c - 2 ... c + 2 one each, c + 3 and above; the class of a complexity, and their law.
int ComplexityClass(uint32_t M, uint32_t l);
std::vector<Extended> ComplexityClasses(uint32_t M);
