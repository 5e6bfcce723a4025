// The second level: the Kolmogorov-Smirnov and Anderson-Darling p-values against exact
// results, published tables and simulation.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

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

// P(D_n < d) by the matrix method in long double, the power taken by n plain products: the
// reference for the program's matrix in double with powers by squaring.
long double MatrixCdfReference(int n, long double d) {
  const long double nd = n * d;
  const int k = static_cast<int>(nd) + 1, m = 2 * k - 1;
  const long double h = k - nd;
  std::vector<long double> H(m * m), Q(m * m, 0), T(m * m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) H[i * m + j] = i - j + 1 < 0 ? 0 : 1;
  for (int i = 0; i < m; ++i) {
    H[i * m] -= std::pow(h, i + 1.0L);
    H[(m - 1) * m + i] -= std::pow(h, static_cast<long double>(m - i));
  }
  H[(m - 1) * m] += 2 * h - 1 > 0 ? std::pow(2 * h - 1, static_cast<long double>(m)) : 0;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      for (int g = 1; g <= i - j + 1; ++g) H[i * m + j] /= g;
  for (int i = 0; i < m; ++i) Q[i * m + i] = 1;
  long double logScale = 0;
  for (int step = 1; step <= n; ++step) {  // Q = Q H, scaled by n / step so it stays in range
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) {
        long double s = 0;
        for (int l = 0; l < m; ++l) s += Q[i * m + l] * H[l * m + j];
        T[i * m + j] = s * step / n;
      }
    Q.swap(T);
  }
  return Q[(k - 1) * m + k - 1] * std::exp(logScale);
}

TEST(LabKolmogorovSmirnov, PValuesEqualTheMatrixInExtendedPrecision) {
  for (int n : {3, 10, 40, 150})
    for (long double lambda : {0.3L, 0.5L, 0.8L, 1.0L, 1.3L, 1.7L, 2.0L, 2.4L}) {
      const long double d = lambda / std::sqrt(static_cast<long double>(n));
      if (d >= 1) continue;
      const long double want = 1 - MatrixCdfReference(n, d);
      EXPECT_NEAR(static_cast<double>(KolmogorovPValue(n, d)), static_cast<double>(want), 1e-12)
          << "n " << n << " lambda " << static_cast<double>(lambda);
    }
}

TEST(LabKolmogorovSmirnov, LargeSamplesInTheBody) {
  // n = 10^5 at lambda = 0.316 gave 0.99912 (twice the one-sided tail and a correction); the
  // distribution there is 0.99996.
  EXPECT_NEAR(static_cast<double>(KolmogorovPValue(100000, 0.316L / std::sqrt(100000.0L))),
              0.999964, 2e-6);
  // Beyond the matrix's reach, Pelz and Good's expansion meets the limit as n grows.
  for (long double lambda : {0.6L, 1.0L, 1.4L}) {
    const long double d = lambda / std::sqrt(1e7L);
    long double limit = 0;
    for (int j = 1; j < 100; ++j)
      limit += (j % 2 ? 2 : -2) * std::exp(-2.0L * j * j * lambda * lambda);
    EXPECT_NEAR(static_cast<double>(KolmogorovPValue(10000000, d)), static_cast<double>(limit), 1e-3)
        << static_cast<double>(lambda);
    EXPECT_LT(KolmogorovPValue(10000000, d), 1);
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

// P(A^2 < z) of the limit by Anderson and Darling's (1954) series, each term's integral by
// Simpson's rule: an independent computation of the limit law.
long double LimitCdfBySeries(long double z) {
  const long double pi = 3.141592653589793238462643383279502884L;
  long double sum = 0, coefficient = 1;  // (-1)^j Gamma(j + 1/2) / (Gamma(1/2) j!)
  for (int j = 0; j < 60; ++j) {
    if (j > 0) coefficient *= -(j - 0.5L) / j;
    const long double b = (4 * j + 1) * (4 * j + 1) * pi * pi / (8 * z);
    const long double top = std::sqrt(80 / b);
    const int steps = 4000;
    const long double h = top / steps;
    long double integral = 0;
    for (int i = 0; i <= steps; ++i) {
      const long double w = i * h;
      const long double f = std::exp(z / (8 * (w * w + 1)) - b * w * w);
      integral += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    integral *= h / 3;
    const long double term = coefficient * (4 * j + 1) * std::exp(-b) * integral;
    sum += term;
    if (std::fabs(term) < 1e-22L) break;
  }
  return std::sqrt(2 * pi) / z * sum;
}

TEST(LabAndersonDarling, LimitEqualsTheSeriesAndItsMoments) {
  for (long double z : {0.05L, 0.2L, 0.5L, 1.0L, 2.0L, 4.0L, 8.0L, 12.0L, 16.0L, 20.0L}) {
    const long double series = 1 - LimitCdfBySeries(z);
    const long double tail = AndersonDarlingLimitTail(z);
    EXPECT_NEAR(static_cast<double>(tail), static_cast<double>(series), 1e-13) << static_cast<double>(z);
    EXPECT_NEAR(static_cast<double>(tail / series), 1, 1e-5) << static_cast<double>(z);
  }
  // The limit's mean is sum 1 / (k (k + 1)) = 1 and its variance 2 sum 1 / (k (k + 1))^2 =
  // 2 pi^2 / 3 - 6: the integrals of the tail and of 2 z times it.
  long double mean = 0, second = 0;
  const long double h = 1.0L / 1024;
  for (long double z = h / 2; z < 60; z += h) {
    const long double tail = AndersonDarlingLimitTail(z);
    mean += tail * h;
    second += 2 * z * tail * h;
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  EXPECT_NEAR(static_cast<double>(mean), 1, 1e-7);
  EXPECT_NEAR(static_cast<double>(second), static_cast<double>(1 + 2 * pi * pi / 3 - 6), 1e-7);
}

TEST(LabAndersonDarling, FarTailFollowsTheLimitsExponentialDecay) {
  // The limit's tail behaves like sqrt(3 / (pi z)) e^-z (the largest weight 1/2, the others
  // contributing prod (1 - 2 / (k (k + 1)))^-1/2 = sqrt 3). The tail the run used to have fell
  // off far faster: 1.2e-14 at 14 against 2.2e-7, and 0 from about 15.
  const long double pi = 3.141592653589793238462643383279502884L;
  for (long double z : {14.0L, 30.0L, 60.0L, 200.0L}) {
    const long double asymptote = std::sqrt(3 / (pi * z)) * std::exp(-z);
    EXPECT_NEAR(static_cast<double>(AndersonDarlingLimitTail(z) / asymptote), 1, 2 / static_cast<double>(z))
        << static_cast<double>(z);
  }
  EXPECT_NEAR(static_cast<double>(AndersonDarlingLimitTail(14)), 2.146e-7, 0.001e-7);
  for (int64_t n : {2, 3, 10, 1000}) {
    EXPECT_GT(AndersonDarlingTail(n, 40), 0) << n;
    EXPECT_GT(AndersonDarlingTail(n, 2000), 0) << n;  // below Extended's range: its least value
    EXPECT_LT(AndersonDarlingTail(n, 4), AndersonDarlingTail(n, 3)) << n;
    EXPECT_LT(AndersonDarlingTail(n, 2.75L), AndersonDarlingTail(n, 2.5L)) << n;
    EXPECT_LT(AndersonDarlingTail(n, 3), AndersonDarlingTail(n, 2.75L)) << n;
  }
}

TEST(LabAndersonDarling, LimitAtPublishedPercentagePoints) {
  // The upper percentage points of the limit distribution (Anderson and Darling 1954).
  const struct {
    double z, alpha;
  } table[] = {{1.933, 0.10}, {2.492, 0.05}, {3.070, 0.025}, {3.857, 0.01}};
  for (const auto& row : table)
    EXPECT_NEAR(static_cast<double>(AndersonDarlingLimitTail(row.z)), row.alpha, 3e-4)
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
      const double p = 1 - static_cast<double>(AndersonDarlingTail(c.n, c.zs[k]));
      const double se = std::sqrt(p * (1 - p) / replications);
      EXPECT_NEAR(static_cast<double>(below[k]) / replications, p, 4 * se + 1e-5)
          << "n " << c.n << " z " << static_cast<double>(c.zs[k]);
    }
  }
}

}  // namespace
