#include "stats/second_level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/ks_distance.h"

namespace {

constexpr int64_t kMaxMatrixK = 100;        // the exact method's largest k = ceil(n d)
constexpr Extended kFarTail = 1e-6L;        // below it, twice the one-sided probability
constexpr Extended kExponentStep = 0x1p-140L;  // the matrix method's scaling, as 2^-140

using TMatrix = std::vector<Extended>;

// c = a b for m x m matrices.
void Multiply(const TMatrix& a, const TMatrix& b, TMatrix& c, int64_t m) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) {
      Extended s = 0;
      for (int64_t k = 0; k < m; ++k) s += a[i * m + k] * b[k * m + j];
      c[i * m + j] = s;
    }
}

// Raises h (m x m) to the power n, with a power-of-two scale kept apart in exponent (as
// multiples of 140 bits) so the entries neither overflow nor underflow.
void Power(const TMatrix& h, TMatrix& v, int64_t& exponent, int64_t m, int64_t n) {
  if (n == 1) {
    v = h;
    exponent = 0;
    return;
  }
  Power(h, v, exponent, m, n / 2);
  TMatrix b(m * m);
  Multiply(v, v, b, m);
  exponent *= 2;
  if (n % 2 == 1) {
    Multiply(h, b, v, m);
  } else {
    v = b;
  }
  if (v[(m / 2) * m + m / 2] > 1 / kExponentStep) {
    for (Extended& x : v) x *= kExponentStep;
    exponent += 1;
  }
}

// P(D_n < d), by the matrix method of Marsaglia, Tsang and Wang.
Extended KolmogorovCdfExact(int64_t n, Extended d) {
  const Extended nd = n * d;
  const int64_t k = static_cast<int64_t>(nd) + 1;
  const int64_t m = 2 * k - 1;
  const Extended h = k - nd;
  TMatrix H(m * m);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) H[i * m + j] = (i - j + 1 < 0) ? 0 : 1;
  for (int64_t i = 0; i < m; ++i) {
    H[i * m] -= std::pow(h, static_cast<Extended>(i + 1));
    H[(m - 1) * m + i] -= std::pow(h, static_cast<Extended>(m - i));
  }
  H[(m - 1) * m] += (2 * h - 1 > 0) ? std::pow(2 * h - 1, static_cast<Extended>(m)) : 0;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j)
      if (i - j + 1 > 0)
        for (int64_t g = 1; g <= i - j + 1; ++g) H[i * m + j] /= g;
  TMatrix Q(m * m);
  int64_t exponent = 0;
  Power(H, Q, exponent, m, n);
  // n! / n^n times the central entry, with the scale folded back in.
  Extended s = Q[(k - 1) * m + k - 1];
  Extended logScale = exponent * std::log(1 / kExponentStep);
  for (int64_t i = 1; i <= n; ++i) logScale += std::log(static_cast<Extended>(i) / n);
  return s > 0 ? std::exp(std::log(s) + logScale) : 0;
}

// P(D+_n >= d), exactly (Birnbaum and Tingey), summed in logarithms.
Extended SmirnovOneSided(int64_t n, Extended d) {
  if (d >= 1) return 0;
  const int64_t last = static_cast<int64_t>(std::floor(n * (1 - d)));
  Extended sum = 0;
  for (int64_t j = 0; j <= last; ++j) {
    const Extended a = 1 - d - static_cast<Extended>(j) / n;  // > 0 except at the edge
    const Extended b = d + static_cast<Extended>(j) / n;
    if (a <= 0) continue;
    const Extended logTerm = std::lgamma(static_cast<Extended>(n) + 1) -
                             std::lgamma(static_cast<Extended>(j) + 1) -
                             std::lgamma(static_cast<Extended>(n - j) + 1) +
                             (n - j) * std::log(a) + (j - 1) * std::log(b);
    sum += std::exp(logTerm);
  }
  return d * sum;
}

// The Kolmogorov limit Q(lambda) = 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2).
Extended KolmogorovLimit(Extended lambda) {
  if (lambda < 0.2L) return 1;
  Extended sum = 0;
  for (int j = 1; j <= 100; ++j) {
    const Extended term = std::exp(-2 * static_cast<Extended>(j) * j * lambda * lambda);
    sum += (j % 2 == 1 ? term : -term);
    if (term < 1e-30L * sum) break;
  }
  return std::clamp(2 * sum, Extended{0}, Extended{1});
}

}  // namespace

Extended KolmogorovPValue(int64_t n, Extended d) {
  if (d <= 0) return 1;
  if (d >= 1) return 0;
  if (n * d < kMaxMatrixK) {
    const Extended p = 1 - KolmogorovCdfExact(n, d);
    if (p >= kFarTail) return std::clamp(p, Extended{0}, Extended{1});
    return std::min(2 * SmirnovOneSided(n, d), Extended{1});
  }
  // Twice the exact one-sided tail counts the samples that reach d on both sides twice; the
  // limit distribution's terms beyond the first estimate how many those are.
  const Extended rootN = std::sqrt(static_cast<Extended>(n));
  const Extended lambda = (rootN + 0.12L + 0.11L / rootN) * d;
  const Extended overlap = KolmogorovLimit(lambda) - 2 * std::exp(-2 * lambda * lambda);
  return std::clamp(2 * SmirnovOneSided(n, d) + overlap, Extended{0}, Extended{1});
}

TKsResult KolmogorovSmirnov(std::vector<Extended> values) {
  const int64_t n = static_cast<int64_t>(values.size());
  const TKsDistance distance = KsDistanceUniform(std::move(values));
  return {distance.D, KolmogorovPValue(n, distance.D), distance.position};
}

Extended AndersonDarlingCdf(int64_t n, Extended z) {
  if (z <= 0) return 0;
  // The limit distribution, to within 2e-6 below 2 and 8e-7 above.
  Extended x;
  if (z < 2) {
    x = std::exp(-1.2337141L / z) / std::sqrt(z) *
        (2.00012L + (0.247105L - (0.0649821L - (0.0347962L - (0.011672L - 0.00168691L * z) * z) * z) * z) * z);
  } else {
    x = std::exp(-std::exp(1.0776L - (2.30695L - (0.43424L - (0.082433L - (0.008056L - 0.0003146L * z) * z) * z) * z) * z));
  }
  // The correction for n, as a function of the limit's value.
  const Extended nn = static_cast<Extended>(n);
  if (x > 0.8L) {
    // The published upper correction leaves -0.0006 / n at x = 1, from the rounding of its
    // coefficients, which would keep p at 0.0006 / n however large A^2; that remainder is
    // taken out linearly over 0.8 ... 1, so the far tail goes to 0 and x = 0.8 is unchanged.
    const auto upper = [](Extended y) {
      return -130.2137L + (745.2337L - (1705.091L - (1950.646L - (1116.360L - 255.7844L * y) * y) * y) * y) * y;
    };
    return x + (upper(x) - upper(1) * (x - 0.8L) / 0.2L) / nn;
  }
  const Extended c = 0.01265L + 0.1757L / nn;
  if (x < c) {
    Extended v = x / c;
    v = std::sqrt(v) * (1 - v) * (49 * v - 102);
    return x + v * (0.0037L / (nn * nn) + 0.00078L / nn + 0.00006L) / nn;
  }
  Extended v = (x - c) / (0.8L - c);
  v = -0.00022633L + (6.54034L - (14.6538L - (14.458L - (8.259L - 1.91864L * v) * v) * v) * v) * v;
  return x + v * (0.04213L / nn + 0.01365L / (nn * nn));
}

TAdResult AndersonDarling(std::vector<Extended> values) {
  std::sort(values.begin(), values.end());
  const int64_t n = static_cast<int64_t>(values.size());
  Extended sum = 0;
  for (int64_t i = 0; i < n; ++i)
    sum += (2 * i + 1) * (std::log(values[i]) + std::log1p(-values[n - 1 - i]));
  const Extended a2 = -n - sum / n;
  if (!std::isfinite(a2)) return {HUGE_VALL, 0};
  const Extended p = 1 - AndersonDarlingCdf(n, a2);
  return {a2, std::clamp(p, Extended{0}, Extended{1})};
}
