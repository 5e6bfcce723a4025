#pragma once
// Log-gamma and the regularised incomplete gamma functions, in extended precision.
// These are the fixed routines the first pages print with: their results stay as they are,
// bit for bit (the lab judges with chi_square_tail.h and second_level.h).
// Warnings go to ShowMessage and the computation goes on; floating-point errors (division by
// zero, invalid operation, overflow) of any step leave as EMathError exceptions, the first one
// that occurs.

#include "platform/extended.h"

// ln Γ(x) for x > 0 by a fixed six-coefficient series (absolute error about 1e-10).
// LnGamma(0) and negative integers divide by zero; ln of a negative intermediate and
// LnGamma(+inf) (inf - inf) are invalid.
Extended LnGamma(Extended x);

// P(a, x) by its power series, at most 100 terms to a relative tolerance of 3e-7; gln := ln Γ(a)
// first. x < 0 (or NaN) warns and gives P = 0; x = 0 gives 0 silently.
void GSER(Extended& gamser, Extended a, Extended x, Extended& gln);

// Q(a, x) by its continued fraction (two-term recurrences renormalised at each step), at most
// 100 steps to a relative tolerance of 3e-7; gln := ln Γ(a) first.
void GCF(Extended& gammcf, Extended a, Extended x, Extended& gln);

// Q(a, x) = 1 - P(a, x): the series below x = a + 1, the continued fraction from x = a + 1 on.
// x < 0 or a <= 0 (or NaN) warns and goes on with the same arguments.
Extended GAMMQ(Extended a, Extended x);
