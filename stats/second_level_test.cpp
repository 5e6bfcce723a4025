// The second level: the Kolmogorov-Smirnov and Anderson-Darling p-values against exact
// results, published tables and simulation.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "stats/second_level.h"

namespace {

// P(D+_n >= d) by Birnbaum and Tingey's sum, term by term in long double.
long double OneSidedTail(int n, long double d) {
  long double sum = 0;
  for (int j = 0; j <= static_cast<int>(std::floor(n * (1 - d))); ++j) {
    const long double a = 1 - d - static_cast<long double>(j) / n;
    if (a <= 0) continue;
    sum += std::exp(std::lgamma(n + 1.0L) - std::lgamma(j + 1.0L) - std::lgamma(n - j + 1.0L) +
                    (n - j) * std::log(a) + (j - 1) * std::log(d + static_cast<long double>(j) / n));
  }
  return d * sum;
}

TEST(LabKolmogorovSmirnov, StatisticAndWhereItIsReached) {
  // ECDF steps at 0.1, 0.4, 0.7: above the diagonal by 1/3 - 0.1, 2/3 - 0.4, 1 - 0.7; below
  // it by 0.1, 0.4 - 1/3, 0.7 - 2/3. The largest is 0.3, at 0.7.
  const TKsResult ks = KolmogorovSmirnov({0.7L, 0.1L, 0.4L});
  EXPECT_NEAR(static_cast<double>(ks.statistic), 0.3, 1e-15);
  EXPECT_NEAR(static_cast<double>(ks.at), 0.7, 1e-15);
  EXPECT_NEAR(static_cast<double>(ks.pValue), static_cast<double>(KolmogorovPValue(3, 0.3L)), 0);
}

TEST(LabKolmogorovSmirnov, PValuesEqualExactResults) {
  // For 1/(2n) <= d <= 1/n, P(D_n < d) = n! (2d - 1/n)^n.
  for (int n : {2, 3, 5, 10, 20})
    for (long double f : {0.6L, 0.8L, 1.0L}) {
      const long double d = f / n;
      const long double cdf = std::exp(std::lgamma(n + 1.0L) + n * std::log(2 * d - 1.0L / n));
      EXPECT_NEAR(static_cast<double>(KolmogorovPValue(n, d)), static_cast<double>(1 - cdf), 1e-13)
          << "n " << n << " d " << static_cast<double>(d);
    }
  // For d >= 1/2 the two one-sided tails cannot both be reached: P(D_n >= d) = 2 P(D+_n >= d).
  for (int n : {2, 5, 10, 40, 100})
    for (long double d : {0.5L, 0.55L, 0.7L, 0.9L}) {
      const long double want = 2 * OneSidedTail(n, d);
      EXPECT_NEAR(static_cast<double>(KolmogorovPValue(n, d) / want), 1.0, 1e-9)
          << "n " << n << " d " << static_cast<double>(d);
    }
  // In the upper tail of large n the two-sided p is twice the one-sided one but for the
  // samples that reach d on both sides, about exp(-6 z^2) of it.
  for (int n : {1000, 10000, 50000})
    for (long double z : {1.9L, 2.5L, 3.5L}) {  // d = z / sqrt(n): p about 2 exp(-2 z^2)
      const long double d = z / std::sqrt(static_cast<long double>(n));
      const long double want = 2 * OneSidedTail(n, d);
      EXPECT_NEAR(static_cast<double>(KolmogorovPValue(n, d) / want), 1.0, 1e-6)
          << "n " << n << " z " << static_cast<double>(z);
    }
}

TEST(LabKolmogorovSmirnov, PValuesAtPublishedCriticalValues) {
  // Two-sided critical values of D_n (Miller 1956), five decimals.
  const struct {
    int n;
    double d, alpha;
  } table[] = {{5, 0.56328, 0.05}, {5, 0.66853, 0.01}, {10, 0.40925, 0.05},
               {10, 0.48893, 0.01}, {20, 0.29408, 0.05}, {20, 0.35241, 0.01},
               {30, 0.24170, 0.05}, {30, 0.28988, 0.01}};
  for (const auto& row : table)
    EXPECT_NEAR(static_cast<double>(KolmogorovPValue(row.n, row.d)), row.alpha, 2e-5 * 10)
        << "n " << row.n << " d " << row.d;
}

TEST(LabAndersonDarling, StatisticOfAKnownSample) {
  // Two values of 1/2: A^2 = -2 - (1/2)(1 + 3)(2 ln 1/2) = 4 ln 2 - 2.
  const TAdResult ad = AndersonDarling({0.5L, 0.5L});
  EXPECT_NEAR(static_cast<double>(ad.statistic), 4 * std::log(2.0) - 2, 1e-15);
  EXPECT_EQ(AndersonDarling({0.0L, 0.5L}).pValue, 0);
  EXPECT_TRUE(std::isinf(AndersonDarling({0.5L, 1.0L}).statistic));
}

TEST(LabAndersonDarling, FarTailGoesToZeroForAnyN) {
  for (int64_t n : {2, 3, 10, 1000}) {
    EXPECT_LT(static_cast<double>(1 - AndersonDarlingCdf(n, 40)), 1e-12) << n;
    EXPECT_LT(static_cast<double>(1 - AndersonDarlingCdf(n, 500)), 1e-12) << n;
    // Still decreasing through the upper correction's range.
    EXPECT_GT(AndersonDarlingCdf(n, 4), AndersonDarlingCdf(n, 3)) << n;
    EXPECT_GT(AndersonDarlingCdf(n, 6), AndersonDarlingCdf(n, 4)) << n;
  }
}

TEST(LabAndersonDarling, LimitAtPublishedPercentagePoints) {
  // The upper percentage points of the limit distribution (Anderson and Darling 1954).
  const struct {
    double z, alpha;
  } table[] = {{1.933, 0.10}, {2.492, 0.05}, {3.070, 0.025}, {3.857, 0.01}};
  for (const auto& row : table)
    EXPECT_NEAR(static_cast<double>(1 - AndersonDarlingCdf(1000000000, row.z)), row.alpha, 3e-4)
        << "z " << row.z;
}

TEST(LabAndersonDarling, SmallSamplesAgreeWithSimulation) {
  // The empirical distribution of A^2 over many samples of n uniforms, against the corrected
  // distribution for that n: within four standard errors. Below four values the correction
  // holds in the upper tail only, which is the one that judges a run.
  const struct {
    int n;
    std::vector<long double> zs;
  } cases[] = {{2, {1.5L, 3.0L}},
               {3, {1.0L, 1.5L, 3.0L}},
               {5, {0.3L, 0.7L, 1.5L, 3.0L}},
               {8, {0.3L, 0.7L, 1.5L, 3.0L}},
               {40, {0.3L, 0.7L, 1.5L, 3.0L}}};
  std::mt19937_64 engine(20261222);
  std::uniform_real_distribution<long double> uniform(0, 1);
  const int replications = 100000;
  for (const auto& c : cases) {
    std::vector<int> below(c.zs.size());
    for (int r = 0; r < replications; ++r) {
      std::vector<long double> values(c.n);
      for (long double& v : values) v = uniform(engine);
      const long double a2 = AndersonDarling(values).statistic;
      for (size_t k = 0; k < c.zs.size(); ++k) below[k] += a2 < c.zs[k];
    }
    for (size_t k = 0; k < c.zs.size(); ++k) {
      const double p = static_cast<double>(AndersonDarlingCdf(c.n, c.zs[k]));
      const double se = std::sqrt(p * (1 - p) / replications);
      EXPECT_NEAR(static_cast<double>(below[k]) / replications, p, 4 * se + 1e-5)
          << "n " << c.n << " z " << static_cast<double>(c.zs[k]);
    }
  }
}

}  // namespace
