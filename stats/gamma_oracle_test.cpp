// GAMMQ against Boost.Math's gamma_q over a grid of (a, x).

#include <gtest/gtest.h>

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "platform/extended_testing.h"
#include "platform/message_recorder.h"
#include "stats/gamma.h"

namespace {

constexpr Extended kAs[] = {0.05L, 0.5L, 1, 1.5L, 2, 3, 4.5L, 5, 7.5L, 10, 25, 49.5L, 100, 500};
constexpr Extended kXFactors[] = {0.001L, 0.1L, 0.5L, 0.9L, 0.99L, 1, 1.01L, 1.1L, 1.5L, 2, 3, 5};

TEST(GAMMQOracle, AgreesWithBoostWhereverItConverges) {
  int compared = 0;
  for (const Extended a : kAs) {
    for (const Extended factor : kXFactors) {
      const Extended x = a * factor + (factor >= 1 ? factor - 1 : 0);
      TMessageRecorder recorder;
      const Extended q = GAMMQ(a, x);
      if (!recorder.texts.empty()) continue;  // no convergence within 100 steps
      const Extended expected = boost::math::gamma_q(a, x);
      EXPECT_TRUE(NearExtended(q, expected, 1e-6L * expected)) << "a=" << a << " x=" << x;
      ++compared;
    }
  }
  EXPECT_GT(compared, 120);  // the grid is covered, not skipped
}

}  // namespace
