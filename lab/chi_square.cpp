/*
 * Computes the chi-square statistic of one trial in a single pass over its cells, and turns a
 * statistic into its upper-tail probability.
 */
#include "lab/chi_square.h"

#include <boost/math/special_functions/gamma.hpp>

Extended ChiSquareStatistic(const uint32_t* counts, uint64_t cells, uint64_t N) {
  const Extended expected = static_cast<Extended>(N) / static_cast<Extended>(cells);
  Extended sum = 0;
  for (uint64_t c = 0; c < cells; ++c) {
    const Extended d = static_cast<Extended>(counts[c]) - expected;
    sum += d * d;
  }
  // The cells share one expectation, so a single division at the end is enough; cells and N must
  // be above 0.
  return sum / expected;
}

Extended ChiSquareTail(uint64_t df, Extended chiSquare) {
  return boost::math::gamma_q(static_cast<Extended>(df) / 2, chiSquare / 2);
}
