#pragma once
// The second level: how uniform the per-trial probabilities of a run are.

#include <cstdint>
#include <vector>

#include "platform/extended.h"

struct TKsResult {
  Extended statistic;  // D, the largest distance of the empirical distribution from uniform
  Extended pValue;     // P(D_n >= statistic)
  Extended at;         // the probability at which that distance is reached
};

// The two-sided Kolmogorov-Smirnov test of the values against the uniform distribution on
// [0, 1]: KsDistanceUniform's distance and position, and the p-value below. Needs one value
// at least.
TKsResult KolmogorovSmirnov(std::vector<Extended> values);

// P(D_n >= d) for the two-sided statistic of n uniform values. Exact by the matrix method of
// Marsaglia, Tsang and Wang (2003) while the matrix has at most 199 rows (n * d < 100), and
// in the far tail (below 1e-6) as twice the exact one-sided probability (Birnbaum and
// Tingey), whose relative error there is below the probability itself. Beyond the matrix's
// reach: twice the exact one-sided probability less the overlap of the two sides estimated
// from the Kolmogorov limit (with Stephens' correction for n); relative error about
// exp(-6 n d^2), which is 1e-9 at p = 0.003.
Extended KolmogorovPValue(int64_t n, Extended d);

struct TAdResult {
  Extended statistic;  // A^2
  Extended pValue;     // P(A^2_n >= statistic)
};

// The Anderson-Darling test of the values against the uniform distribution on [0, 1]. Needs
// two values at least. A value of exactly 0 or 1 gives an infinite statistic and p 0.
TAdResult AndersonDarling(std::vector<Extended> values);

// P(A^2_n < z): the limit distribution with Marsaglia and Marsaglia's (2004) correction for n,
// accurate to about 1e-6 absolute from n = 4, and in the upper tail (z >= 1) below that. The
// upper correction is trimmed so that P(A^2_n >= z) goes to 0 as z grows.
Extended AndersonDarlingCdf(int64_t n, Extended z);
