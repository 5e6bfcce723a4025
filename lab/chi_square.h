#pragma once
// The chi-square statistic of one trial's counts against equal expectations, and its tail.

#include <cstdint>

#include "platform/extended.h"

// Sum over the cells of (observed - expected)^2 / expected, with expected = N / cells as a
// real number (N the sum of the counts).
Extended ChiSquareStatistic(const uint32_t* counts, uint64_t cells, uint64_t N);

// The probability that a chi-square with df degrees of freedom is at least chiSquare:
// Q(df / 2, chiSquare / 2), the regularised upper incomplete gamma function (Boost.Math's
// gamma_q, which switches between series, continued fraction and Temme's uniform expansion
// for large df), accurate to about 1e-15 relative for df up to 2^24 and any statistic.
Extended ChiSquareTail(uint64_t df, Extended chiSquare);
