// The chi-square tail against Boost.Math evaluated with 50 decimal digits, from a handful of
// cells to the largest count, 2^24, at statistics from the centre far into both tails.

#include <gtest/gtest.h>

#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>

#include "lab/chi_square.h"

namespace {

using TPrecise = boost::multiprecision::cpp_bin_float_50;

TEST(LabChiSquare, TailIsAccurateToTwelveDigitsForAnyCells) {
  const uint64_t cellCounts[] = {2, 10, 256, 4096, 65536, 65535, uint64_t{1} << 20,
                                 (uint64_t{1} << 24) - 1, uint64_t{1} << 24};
  // Statistics as df + z * sqrt(2 df): the centre, both tails, and far out.
  const double zs[] = {-4, -1, 0, 0.5, 2, 5, 10, 30};
  for (uint64_t cells : cellCounts) {
    const uint64_t df = cells - 1;
    for (double z : zs) {
      const long double chi = df + z * std::sqrt(2.0L * df);
      if (chi <= 0) continue;
      const TPrecise exact = boost::math::gamma_q(TPrecise(df) / 2, TPrecise(chi) / 2);
      const long double got = ChiSquareTail(df, chi);
      const long double want = exact.convert_to<long double>();
      ASSERT_GT(want, 0) << "cells " << cells << " z " << z;
      EXPECT_LT(std::fabs(got - want) / want, 1e-12L) << "cells " << cells << " z " << z;
    }
  }
}

TEST(LabChiSquare, StatisticUsesTheRealExpectation) {
  // 7 samples into 3 cells expect 7/3 each: (25 + 1 + 16) / 9 / (7 / 3) = 2. The integer
  // expectation 2 would give 2.5.
  const uint32_t counts[] = {4, 2, 1};
  EXPECT_NEAR(static_cast<double>(ChiSquareStatistic(counts, 3, 7)), 2.0, 1e-15);
}

}  // namespace
