// The chi-square tail against Boost.Math evaluated with 50 decimal digits, from a handful of
// cells to the largest count, 2^24, at statistics from the centre far into both tails.

#include <gtest/gtest.h>

#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>

#include "stats/chi_square_tail.h"

namespace {

using TPrecise = boost::multiprecision::cpp_bin_float_50;

TEST(ChiSquareTail, IsAccurateToTwelveDigitsForAnyCells) {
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

TEST(ChiSquareTail, NeverThrowsForAFiniteStatistic) {
  // A chi-square of exactly 0 with 3511 cells or more overflowed tgamma and ended the run:
  //   seq 0 4095 | rngchisq-cli test bins --text 0..4095 --bins 4096 --samples 4096 --trials 1 -
  for (uint64_t cells : {3511u, 4096u, 65536u, 1u << 24})
    for (long double chi : {0.0L, 1e-300L, 1e-6L, 1.0L}) {
      long double q = -1;
      EXPECT_NO_THROW(q = ChiSquareTail(cells - 1, chi)) << cells << " " << chi;
      EXPECT_EQ(q, 1.0L) << cells << " " << chi;
    }
  EXPECT_EQ(ChiSquareTail(9, 1e7L), 0.0L);  // far below the smallest Extended
}

}  // namespace
