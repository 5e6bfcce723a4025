/*
 * Supplies the expected and the observed side of a rank count: RankClasses builds four cell
 * probabilities from RankProbability, and RankGF2 reduces a given bit matrix in place. They share
 * no state.
 */
#include "lab/tests/rank_law.h"

#include <algorithm>
#include <cmath>

Extended RankProbability(uint32_t m, uint32_t n, uint32_t r) {
  const auto M = static_cast<int64_t>(m), N = static_cast<int64_t>(n), R = static_cast<int64_t>(r);
  // Equals -(M - R)(N - R): 0 at full rank, -4 for a 64 x 64 matrix of rank 62.
  const int64_t exponent = R * (M + N - R) - M * N;
  if (exponent < -20000) return 0;  // below Extended's range
  Extended product = 1;
  for (int64_t i = 0; i < R; ++i)
    product *= (1 - std::ldexp(1.0L, static_cast<int>(i - M))) *
               (1 - std::ldexp(1.0L, static_cast<int>(i - N))) /
               (1 - std::ldexp(1.0L, static_cast<int>(i - R)));
  return std::ldexp(product, static_cast<int>(exponent));
}

std::vector<Extended> RankClasses(uint32_t L) {
  std::vector<Extended> cells(4, 0);
  for (uint32_t d = 0; d < 3 && d <= L; ++d) cells[d] = RankProbability(L, L, L - d);
  cells[3] = 1 - cells[0] - cells[1] - cells[2];
  if (L >= 3) {  // the tail summed rather than left as a difference
    Extended tail = 0;
    // Runs from L - 3 down to 0 without unsigned wraparound; L = 4 adds ranks 1 and 0.
    for (uint32_t r = L - 3 + 1; r-- > 0;) tail += RankProbability(L, L, r);
    cells[3] = tail;
  }
  return cells;
}

uint32_t RankGF2(uint64_t* matrix, uint32_t rows, uint32_t columns) {
  const uint64_t words = (columns + 63) / 64;
  uint32_t rank = 0;
  // Invariant: rows from `rank` on are zero in all columns before c.
  for (uint32_t c = 0; c < columns && rank < rows; ++c) {
    const uint64_t w = c / 64;
    const int shift = 63 - static_cast<int>(c % 64);
    uint32_t pivot = rank;
    while (pivot < rows && ((matrix[pivot * words + w] >> shift) & 1) == 0) ++pivot;
    if (pivot == rows) continue;
    uint64_t* top = matrix + rank * words;
    // Words before w are zero in both rows, so they need no swap. The row moved down lacks bit c,
    // so elimination can start after it.
    if (pivot != rank) std::swap_ranges(top + w, top + words, matrix + pivot * words + w);
    // Every later row with the column's bit takes the pivot row, without a branch per row.
    for (uint32_t r = pivot + 1; r < rows; ++r) {
      uint64_t* row = matrix + r * words;
      // All ones when the row has the bit, otherwise 0, which leaves the row unchanged.
      const uint64_t mask = 0 - ((row[w] >> shift) & 1);
      for (uint64_t i = w; i < words; ++i) row[i] ^= top[i] & mask;
    }
    ++rank;
  }
  return rank;
}
