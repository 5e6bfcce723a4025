#pragma once
// The upper tail of the chi-square law for any degrees of freedom, as the lab judges its trials
// with (the first pages print with GAMMQ, in gamma.h, which stays as it is).

#include <cstdint>

#include "platform/extended.h"

// The probability that a chi-square with df degrees of freedom is at least chiSquare:
// Q(df / 2, chiSquare / 2), the regularised upper incomplete gamma function (Boost.Math's
// gamma_q, which switches between series, continued fraction and Temme's uniform expansion
// for large df), accurate to about 1e-15 relative for df up to 2^24 and any statistic. A
// statistic of 0 or below gives 1; no finite statistic throws (a tail beyond the range of
// Extended is 0).
Extended ChiSquareTail(uint64_t df, Extended chiSquare);
