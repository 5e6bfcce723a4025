/*
 * Picks and labels axis steps from the decimal logarithm of the size, with small tolerances
 * against floating-point error.
 */
#include "charts/round_ticks.h"

#include <algorithm>
#include <cmath>

double RoundStep(double span, int maxSteps) {
  const double least = span / maxSteps;
  // A least step of 1.4 gives power 1, so the loop settles on 2.
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    // A little slack, so that 0.3 / 3 counts as a step of exactly 0.1.
    if (factor * power >= least * (1 - 1e-9)) return factor * power;
  }
  return 10 * power;
}

double RoundUp(double value, double step) {
  return std::ceil(value / step * (1 - 1e-12)) * step;
}

int StepDecimals(double step) {
  // A step of 0.05 needs 2 decimals, a step of 20 none.
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}
