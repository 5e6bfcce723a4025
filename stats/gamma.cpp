/*
 * Computes the upper tail Q(a, x) from one of two expansions, each multiplied by the same
 * prefactor. GAMMQ chooses between them; both store ln Γ(a) in gln first, because the prefactor
 * needs it at the end. Faults in the Checked calls leave as exceptions, while bad arguments and
 * slow convergence only show a message.
 */
#include "stats/gamma.h"

#include <cmath>

#include "platform/fp_errors.h"
#include "platform/messages.h"

namespace {

// Coefficients, shift and scale of the log-gamma series, taken as written.
constexpr Extended kLnGammaCoefficients[6] = {76.18009173L,    -86.50532033L,  24.01409822L,
                                              -1.231739516L,   0.00120858003L, -0.00000536382L};
constexpr Extended kLnGammaShift = 5.5L;
constexpr Extended kHalf = 0.5L;
constexpr Extended kLnGammaScale = 2.50662827465L;

constexpr Extended kTolerance = 3e-7L;
constexpr int kIterationLimit = 100;

// exp(a ln x - x - ln Γ(a)), the factor of the series and of the continued fraction.
Extended Prefactor(Extended a, Extended x, Extended gln) {
  // Working in logarithms avoids forming x^a and Γ(a), which for a = 10000 would each overflow
  // although their ratio is moderate.
  return CheckedExp(CheckedSubtract(CheckedSubtract(CheckedMultiply(a, CheckedLn(x)), x), gln));
}

}  // namespace

Extended LnGamma(Extended x) {
  Extended y = CheckedSubtract(x, 1);
  Extended t = CheckedAdd(y, kLnGammaShift);
  t = CheckedSubtract(CheckedMultiply(CheckedAdd(y, kHalf), CheckedLn(t)), t);
  Extended s = 1;
  for (const Extended c : kLnGammaCoefficients) {
    // y starts at x - 1 and is raised before each division, so the divisors are x to x + 5; x = -2
    // fails at the third.
    y = CheckedAdd(y, 1);
    s = CheckedAdd(s, CheckedDivide(c, y));
  }
  return CheckedAdd(t, CheckedLn(CheckedMultiply(kLnGammaScale, s)));
}

void GSER(Extended& gamser, Extended a, Extended x, Extended& gln) {
  gln = LnGamma(a);
  // The negated comparison also catches NaN, which would fail x <= 0.
  if (!(x > 0)) {
    if (!(x == 0)) ShowMessage("pause in GSER - x less than 0");
    gamser = 0;
    return;
  }
  Extended ap = a;
  Extended sum = CheckedDivide(1, a);
  Extended term = sum;
  bool converged = false;
  for (int n = 1; n <= kIterationLimit && !converged; ++n) {
    ap = CheckedAdd(ap, 1);
    // For a = 1, x = 1 the terms run 1, 1/2, 1/6, and their sum nears e - 1; times exp(-1) that
    // gives P = 0.632.
    term = CheckedDivide(CheckedMultiply(term, x), ap);
    sum = CheckedAdd(sum, term);
    converged = std::fabs(term) < std::fabs(sum) * kTolerance;
  }
  if (!converged) ShowMessage("pause in GSER - a too large, itmax too small");
  gamser = CheckedMultiply(Prefactor(a, x, gln), sum);
}

void GCF(Extended& gammcf, Extended a, Extended x, Extended& gln) {
  gln = LnGamma(a);
  Extended gOld = 0;
  Extended a0 = 1, a1 = x, b0 = 0, b1 = 1;
  Extended f = 1, g = 0;
  bool converged = false;
  for (int n = 1; n <= kIterationLimit && !converged; ++n) {
    const Extended an = n;
    const Extended d = CheckedSubtract(an, a);
    a0 = CheckedMultiply(CheckedAdd(a1, CheckedMultiply(a0, d)), f);
    b0 = CheckedMultiply(CheckedAdd(b1, CheckedMultiply(b0, d)), f);
    // a0 and b0 already carry the factor f, so n takes it too, which keeps both recurrences on one
    // scale and leaves b1 / a1 unchanged. For a = 1, x = 2 the first step gives 3 / 6 = 0.5.
    const Extended e = CheckedMultiply(an, f);
    const Extended xa0 = CheckedMultiply(x, a0);
    a1 = CheckedAdd(xa0, CheckedMultiply(e, a1));
    const Extended xb0 = CheckedMultiply(x, b0);
    b1 = CheckedAdd(xb0, CheckedMultiply(e, b1));
    // With a1 zero there is no fraction to form, so f and g keep their previous values for the
    // next step.
    if (a1 != 0) {
      f = CheckedDivide(1, a1);
      g = CheckedMultiply(b1, f);
      converged = std::fabs(CheckedDivide(CheckedSubtract(g, gOld), g)) < kTolerance;
      gOld = g;
    }
  }
  if (!converged) ShowMessage("pause in GCF - a too large, itmax too small");
  gammcf = CheckedMultiply(Prefactor(a, x, gln), g);
}

Extended GAMMQ(Extended a, Extended x) {
  if (!(x >= 0) || !(a > 0)) ShowMessage("Pause in GAMMQ - invalid arguments");
  Extended gln;
  if (!(x >= a + 1)) {
    Extended gamser;
    GSER(gamser, a, x, gln);
    return 1 - gamser;
  }
  Extended gammcf;
  GCF(gammcf, a, x, gln);
  return gammcf;
}
