#include "stats/second_level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "stats/ks_distance.h"

namespace {

constexpr Extended kFarTail = 1e-4L;     // below it, twice the one-sided probability
constexpr Extended kClearlyBody = 1e-3L; // above it by the limit, no one-sided sum is needed
constexpr double kMatrixWork = 2.5e9;    // the most m^3 log2(n) the matrix method may take
constexpr double kMatrixScale = 1e140;   // the matrix power's entries are kept below it
constexpr Extended kPi = 3.141592653589793238462643383279502884L;

using TMatrix = std::vector<double>;

// c = a b for m x m matrices, in an order the compiler vectorises.
void Multiply(const TMatrix& a, const TMatrix& b, TMatrix& c, int64_t m) {
  std::fill(c.begin(), c.end(), 0.0);
  for (int64_t i = 0; i < m; ++i) {
    double* row = &c[static_cast<size_t>(i * m)];
    for (int64_t k = 0; k < m; ++k) {
      const double aik = a[static_cast<size_t>(i * m + k)];
      if (aik == 0) continue;
      const double* bk = &b[static_cast<size_t>(k * m)];
      for (int64_t j = 0; j < m; ++j) row[j] += aik * bk[j];
    }
  }
}

// Keeps a matrix's central entry below kMatrixScale, counting the divisions in exponent.
void Rescale(TMatrix& v, int64_t m, int64_t& exponent) {
  if (v[static_cast<size_t>((m / 2) * m + m / 2)] <= kMatrixScale) return;
  for (double& x : v) x /= kMatrixScale;
  ++exponent;
}

// P(D_n < d), by the matrix method of Marsaglia, Tsang and Wang: n! / n^n times the central
// entry of H^n, the powers taken by squaring with a power-of-1e140 scale kept apart.
Extended KolmogorovCdfMatrix(int64_t n, Extended d) {
  const Extended nd = n * d;
  const int64_t k = static_cast<int64_t>(nd) + 1;
  const int64_t m = 2 * k - 1;
  const double h = static_cast<double>(k - nd);
  const auto at = [m](int64_t i, int64_t j) { return static_cast<size_t>(i * m + j); };
  TMatrix H(static_cast<size_t>(m * m));
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) H[at(i, j)] = (i - j + 1 < 0) ? 0 : 1;
  for (int64_t i = 0; i < m; ++i) {
    H[at(i, 0)] -= std::pow(h, static_cast<double>(i + 1));
    H[at(m - 1, i)] -= std::pow(h, static_cast<double>(m - i));
  }
  H[at(m - 1, 0)] += (2 * h - 1 > 0) ? std::pow(2 * h - 1, static_cast<double>(m)) : 0;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j)
      for (int64_t g = 1; g <= i - j + 1; ++g) H[at(i, j)] /= static_cast<double>(g);
  TMatrix result(H.size(), 0), power = H, scratch(H.size());
  for (int64_t i = 0; i < m; ++i) result[at(i, i)] = 1;
  int64_t resultExponent = 0, powerExponent = 0;
  for (int64_t e = n;;) {
    if (e & 1) {
      Multiply(result, power, scratch, m);
      result.swap(scratch);
      resultExponent += powerExponent;
      Rescale(result, m, resultExponent);
    }
    e >>= 1;
    if (e == 0) break;
    Multiply(power, power, scratch, m);
    power.swap(scratch);
    powerExponent *= 2;
    Rescale(power, m, powerExponent);
  }
  const double s = result[at(k - 1, k - 1)];
  if (!(s > 0)) return 0;
  Extended logValue = std::log(static_cast<Extended>(s)) +
                      static_cast<Extended>(resultExponent) * std::log(static_cast<Extended>(kMatrixScale));
  for (int64_t i = 1; i <= n; ++i) logValue += std::log(static_cast<Extended>(i) / n);
  return std::exp(logValue);
}

// Whether the matrix method's work for n and d stays within kMatrixWork.
bool MatrixAffordable(int64_t n, Extended d) {
  const double m = 2 * std::floor(static_cast<double>(n * d)) + 1;
  return m * m * m * std::log2(static_cast<double>(n) + 1) <= kMatrixWork;
}

// P(D_n < d) by Pelz and Good's asymptotic expansion in 1 / sqrt(n), with z = sqrt(n) d.
Extended KolmogorovCdfPelzGood(int64_t n, Extended d) {
  const Extended rootN = std::sqrt(static_cast<Extended>(n)), nn = static_cast<Extended>(n);
  const Extended z = rootN * d, z2 = z * z, z4 = z2 * z2, z6 = z4 * z2;
  const Extended pi2 = kPi * kPi, pi4 = pi2 * pi2, w = pi2 / (2 * z2);
  const Extended c = std::sqrt(2 * kPi), c2 = std::sqrt(kPi / 2);
  // The sum over t = 1/2, 3/2, ... (halves) or t = 1, 2, ... of f(t^2) exp(-t^2 w).
  const auto series = [w](bool halves, auto f) {
    Extended sum = 0;
    for (int j = 0; j < 60; ++j) {
      const Extended t = halves ? j + 0.5L : j + 1.0L, term = f(t * t) * std::exp(-t * t * w);
      sum += term;
      if (j > 2 && std::fabs(term) <= 1e-22L * std::fabs(sum)) break;
    }
    return sum;
  };
  Extended k = series(true, [](Extended) { return Extended{1}; }) * c / z;
  k += series(true, [&](Extended t2) { return pi2 * t2 - z2; }) * c2 / (rootN * 3 * z4);
  k += series(true, [&](Extended t2) {
         return 6 * z6 + 2 * z4 + pi2 * (2 * z4 - 5 * z2) * t2 + pi4 * (1 - 2 * z2) * t2 * t2;
       }) * c2 / (nn * 36 * z * z6);
  k -= series(false, [&](Extended t2) { return pi2 * t2; }) * c2 / (nn * 18 * z * z2);
  k += series(true, [&](Extended t2) {
         return -30 * z6 - 90 * z6 * z2 + pi2 * (135 * z4 - 96 * z6) * t2 +
                pi4 * (212 * z4 - 60 * z2) * t2 * t2 + pi2 * pi4 * t2 * t2 * t2 * (5 - 30 * z2);
       }) * c2 / (rootN * nn * 3240 * z4 * z6);
  k += series(false, [&](Extended t2) { return 3 * pi2 * t2 * z2 - pi4 * t2 * t2; }) * c2 /
       (rootN * nn * 108 * z6);
  return k;
}

// A probability of a finite statistic kept inside (0, 1).
Extended Inside(Extended p) {
  return std::clamp(p, std::numeric_limits<Extended>::denorm_min(),
                    1 - std::numeric_limits<Extended>::epsilon() / 2);
}

// P(D+_n >= d), exactly (Birnbaum and Tingey), summed in logarithms, the binomial
// coefficients by their ratios.
Extended SmirnovOneSided(int64_t n, Extended d) {
  if (d >= 1) return 0;
  const int64_t last = static_cast<int64_t>(std::floor(n * (1 - d)));
  Extended sum = 0, logChoose = 0;  // log C(n, j)
  for (int64_t j = 0; j <= last; ++j) {
    if (j > 0) logChoose += std::log(static_cast<Extended>(n - j + 1) / static_cast<Extended>(j));
    const Extended a = 1 - d - static_cast<Extended>(j) / n;  // > 0 except at the edge
    const Extended b = d + static_cast<Extended>(j) / n;
    if (a <= 0) continue;
    sum += std::exp(logChoose + (n - j) * std::log(a) + (j - 1) * std::log(b));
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
  if (d <= 0.5L / n) return 1;
  if (d >= 1) return 0;
  if (d >= 1 - 1.0L / n) return Inside(2 * std::pow(1 - d, static_cast<Extended>(n)));
  const Extended rootN = std::sqrt(static_cast<Extended>(n));
  const Extended lambda = (rootN + 0.12L + 0.11L / rootN) * d;
  // Clearly in the body (2 exp(-2 lambda^2), about p, above 10^-3): no one-sided sum.
  if (d < 0.5L && 2 * std::exp(-2 * lambda * lambda) > kClearlyBody) {
    const Extended cdf =
        MatrixAffordable(n, d) ? KolmogorovCdfMatrix(n, d) : KolmogorovCdfPelzGood(n, d);
    return Inside(1 - cdf);
  }
  const Extended twice = 2 * SmirnovOneSided(n, d);
  if (d >= 0.5L) return Inside(twice);
  // The samples that reach d on both sides, counted twice: the limit's terms past the first.
  if (twice < kFarTail)
    return Inside(twice + KolmogorovLimit(lambda) - 2 * std::exp(-2 * lambda * lambda));
  const Extended cdf =
      MatrixAffordable(n, d) ? KolmogorovCdfMatrix(n, d) : KolmogorovCdfPelzGood(n, d);
  return Inside(1 - cdf);
}

TKsResult KolmogorovSmirnov(std::vector<Extended> values) {
  const int64_t n = static_cast<int64_t>(values.size());
  const TKsDistance distance = KsDistanceUniform(std::move(values));
  return {distance.D, KolmogorovPValue(n, distance.D), distance.position};
}

namespace {

// Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1], by Newton's method.
struct TGaussLegendre {
  std::vector<Extended> x, w;
  explicit TGaussLegendre(int n) : x(static_cast<size_t>(n)), w(static_cast<size_t>(n)) {
    for (int i = 0; i < n; ++i) {
      Extended t = std::cos(kPi * (i + 0.75L) / (n + 0.5L)), derivative = 1;
      for (int step = 0; step < 100; ++step) {
        Extended p0 = 1, p1 = t;
        for (int k = 2; k <= n; ++k) {
          const Extended p2 = ((2 * k - 1) * t * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = n * (t * p1 - p0) / (t * t - 1);
        const Extended dt = p1 / derivative;
        t -= dt;
        if (std::fabs(dt) < 1e-19L) break;
      }
      x[static_cast<size_t>(i)] = t;
      w[static_cast<size_t>(i)] = 2 / ((1 - t * t) * derivative * derivative);
    }
  }
};

// Marsaglia and Marsaglia's errfix(n, x): their corrected distribution is x + errfix(n, x) for
// x the limit distribution's value.
Extended MarsagliaErrfix(int64_t n, Extended x) {
  const Extended nn = static_cast<Extended>(n);
  if (x > 0.8L)
    return (-130.2137L +
            (745.2337L - (1705.091L - (1950.646L - (1116.360L - 255.7844L * x) * x) * x) * x) * x) /
           nn;
  const Extended c = 0.01265L + 0.1757L / nn;
  if (x < c) {
    Extended t = x / c;
    t = std::sqrt(t) * (1 - t) * (49 * t - 102);
    return t * (0.0037L / (nn * nn) + 0.00078L / nn + 0.00006L) / nn;
  }
  Extended t = (x - c) / (0.8L - c);
  t = -0.00022633L +
      (6.54034L - (14.6538L - (14.458L - (8.259L - 1.91864L * t) * t) * t) * t) * t;
  return t * (0.04213L / nn + 0.01365L / (nn * nn));
}

constexpr Extended kBodyEnd = 2.5L, kTailStart = 3;  // where the two corrections meet

}  // namespace

namespace {

// The limit's tail as sum over the intervals of exp(-z a) sum over the nodes of g exp(-z (u - a)):
// the parts that do not depend on z, for the first kIntervals intervals.
constexpr int kIntervals = 64;   // enough for z >= kLeastZ
constexpr Extended kLeastZ = 0.02L;  // below it P(A^2 < z) < 1e-25 and the tail is 1

struct TLimitNodes {
  Extended a[kIntervals];
  std::vector<Extended> offset[kIntervals], weight[kIntervals];  // u - a and g of each node
  TLimitNodes() {
    const TGaussLegendre rule(32);
    for (int i = 0; i < kIntervals; ++i) {
      const int k = 2 * i + 1;  // between the poles of odd k
      a[i] = k * (k + 1) / 2.0L;
      const Extended b = (k + 1) * (k + 2) / 2.0L;
      for (size_t q = 0; q < rule.x.size(); ++q) {
        const Extended theta = kPi / 2 * (rule.x[q] + 1);  // u = a + (b - a)(1 - cos theta) / 2
        const Extended u = a[i] + (b - a[i]) * (1 - std::cos(theta)) / 2;
        const Extended c = std::fabs(std::cos(kPi * std::sqrt(1 + 8 * u) / 2));
        offset[i].push_back(u - a[i]);
        // (pi / 2) for the change to theta, 1 / pi of the inversion: 1 / 2 in all.
        weight[i].push_back(rule.w[q] * std::sqrt(2 * kPi / u) * (b - a[i]) / 2 *
                            std::sin(theta) / std::sqrt(c) / 2);
      }
    }
  }
};

}  // namespace

Extended AndersonDarlingLimitTail(Extended z) {
  if (z < kLeastZ) return 1;
  static const TLimitNodes nodes;
  Extended sum = 0;
  for (int i = 0; i < kIntervals; ++i) {  // alternately added and subtracted
    Extended integral = 0;
    for (size_t q = 0; q < nodes.offset[i].size(); ++q)
      integral += nodes.weight[i][q] * std::exp(-z * nodes.offset[i][q]);
    const Extended term = std::exp(-z * nodes.a[i]) * integral;
    sum += i % 2 == 0 ? term : -term;
    if (term <= 1e-24L * sum) break;
  }
  return std::clamp(sum, Extended{0}, Extended{1});
}

Extended AndersonDarlingTail(int64_t n, Extended z) {
  if (z <= 0) return 1;
  const Extended limit = AndersonDarlingLimitTail(z);
  const Extended tail = limit * (1 + (z - 1) / (6 * static_cast<Extended>(n)));
  if (z >= kTailStart) return Inside(tail);
  const Extended x = 1 - limit;
  const Extended body = 1 - (x + MarsagliaErrfix(n, x));
  if (z <= kBodyEnd) return Inside(body);
  const Extended mix = (z - kBodyEnd) / (kTailStart - kBodyEnd);
  return Inside((1 - mix) * body + mix * tail);
}

TAdResult AndersonDarling(std::vector<Extended> values) {
  std::sort(values.begin(), values.end());
  const int64_t n = static_cast<int64_t>(values.size());
  Extended sum = 0;
  for (int64_t i = 0; i < n; ++i)
    sum += (2 * i + 1) * (std::log(values[i]) + std::log1p(-values[n - 1 - i]));
  const Extended a2 = -n - sum / n;
  if (!std::isfinite(a2)) return {HUGE_VALL, 0};
  return {a2, AndersonDarlingTail(n, a2)};
}
