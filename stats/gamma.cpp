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

}  // namespace

Extended LnGamma(Extended x) {
  Extended y = x - 1;
  Extended t = y + kLnGammaShift;
  t = (y + kHalf) * CheckedLn(t) - t;
  if (std::isinf(t) && std::isfinite(x)) throw EOverflow();
  Extended s = 1;
  for (const Extended c : kLnGammaCoefficients) {
    y = y + 1;
    s = s + CheckedDivide(c, y);
  }
  return t + CheckedLn(kLnGammaScale * s);
}

void GSER(Extended& gamser, Extended a, Extended x, Extended& gln) {
  gln = LnGamma(a);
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
    ap = ap + 1;
    term = CheckedDivide(term * x, ap);
    sum = sum + term;
    converged = std::fabs(term) < std::fabs(sum) * kTolerance;
  }
  if (!converged) ShowMessage("pause in GSER - a too large, itmax too small");
  gamser = CheckedExp(a * CheckedLn(x) - x - gln) * sum;
}

void GCF(Extended& gammcf, Extended a, Extended x, Extended& gln) {
  gln = LnGamma(a);
  Extended gOld = 0;
  Extended a0 = 1, a1 = x, b0 = 0, b1 = 1;
  Extended f = 1, g = 0;
  bool converged = false;
  for (int n = 1; n <= kIterationLimit && !converged; ++n) {
    const Extended an = n;
    const Extended d = an - a;
    a0 = (a1 + a0 * d) * f;
    b0 = (b1 + b0 * d) * f;
    const Extended e = an * f;
    a1 = x * a0 + e * a1;
    b1 = x * b0 + e * b1;
    if (a1 != 0) {
      f = CheckedDivide(1, a1);
      g = b1 * f;
      converged = std::fabs(CheckedDivide(g - gOld, g)) < kTolerance;
      gOld = g;
    }
  }
  if (!converged) ShowMessage("pause in GCF - a too large, itmax too small");
  gammcf = CheckedExp(a * CheckedLn(x) - x - gln) * g;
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
