#pragma once
// The rank of binary matrices: its law for random matrices, and the rank of a given one.

#include <cstdint>
#include <vector>

#include "platform/extended.h"

// P(rank = r) of a random m x n matrix over GF(2) (r = 0 ... min(m, n)):
// 2^(r (m + n - r) - m n) prod_{i<r} (1 - 2^(i-m)) (1 - 2^(i-n)) / (1 - 2^(i-r)).
Extended RankProbability(uint32_t m, uint32_t n, uint32_t r);

// The rank test's cells for L x L matrices: P(rank L), P(L - 1), P(L - 2), P(L - 3 or less).
std::vector<Extended> RankClasses(uint32_t L);

// The rank of a matrix of `rows` rows of `columns` bits, each row ceil(columns / 64) words
// (column j is bit 63 - j % 64 of word j / 64), by Gaussian elimination on whole words; the
// matrix is overwritten.
uint32_t RankGF2(uint64_t* matrix, uint32_t rows, uint32_t columns);
