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

// P(D_n >= d) for the two-sided statistic of n uniform values, never 0 or 1 for 1/(2n) < d < 1
// (the smallest and largest Extended values stand in for what lies beyond them):
//   - d >= 1 - 1/n: 2 (1 - d)^n exactly;
//   - where twice the one-sided probability (Birnbaum and Tingey, exact) is below 1e-4 or
//     d >= 1/2: that, less the overlap of the two sides from the Kolmogorov limit, which is
//     below 1e-15 there (none at all from d = 1/2);
//   - else by the matrix method of Marsaglia, Tsang and Wang (2003), exact to about 1e-13,
//     while the matrix's m^3 log n work stays within about 2.5e9 (every d for n up to 10^4);
//   - else (larger n in the body) by Pelz and Good's (1976) expansion to order n^-3/2, within
//     1e-11 of the matrix where both were computed (n from 2.5 10^4 to 10^5), closer as n grows.
Extended KolmogorovPValue(int64_t n, Extended d);

struct TAdResult {
  Extended statistic;  // A^2
  Extended pValue;     // P(A^2_n >= statistic)
};

// The Anderson-Darling test of the values against the uniform distribution on [0, 1]. Needs
// two values at least. A value of exactly 0 or 1 gives an infinite statistic and p 0.
TAdResult AndersonDarling(std::vector<Extended> values);

// P(A^2 >= z) of the limit distribution, A^2 = sum over k >= 1 of Z_k^2 / (k (k + 1)): by the
// real inversion of its characteristic function, an integral over each interval between the
// poles k (k + 1) / 2 of odd k, each term carrying its own exp(-z k (k + 1) / 2), by 32-point
// Gauss-Legendre quadrature after a change of variable that removes the endpoints' square-root
// singularities. Accurate to about 1e-15 relative from the body to the farthest tail (which
// behaves like sqrt(3 / (pi z)) e^-z); 1 below z = 0.02, where P(A^2 < z) < 1e-25.
Extended AndersonDarlingLimitTail(Extended z);

// P(A^2_n >= z) for n values: the limit with a correction for n. Up to z = 2.5, 1 less
// Marsaglia and Marsaglia's (2004) corrected distribution (the limit plus their errfix(n, x));
// from z = 3 on, the limit times 1 + (z - 1) / (6 n), a form measured by simulation (10^8
// samples of each n from 2 to 50, to z = 12: within the simulation's error, which is 1e-4
// relative and better at p 1e-3); in between, the two mixed linearly. Beyond z = 12 (p below
// 1e-5) the tail's correction is the same form, not checked against simulation there.
Extended AndersonDarlingTail(int64_t n, Extended z);
