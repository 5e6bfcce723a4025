/*
 * Sorts its own copy of the sample, then finds the largest gap in one pass.
 */
#include "stats/ks_distance.h"

#include <algorithm>
#include <stdexcept>

TKsDistance KsDistanceUniform(std::vector<Extended> sample) {
  if (sample.empty()) throw std::invalid_argument("KsDistanceUniform needs at least one value");
  std::sort(sample.begin(), sample.end());
  const Extended n = static_cast<Extended>(sample.size());
  TKsDistance result{-1, 0};
  for (size_t i = 0; i < sample.size(); ++i) {
    const Extended x = sample[i];
    const Extended gap = std::max(static_cast<Extended>(i + 1) / n - x,
                                  x - static_cast<Extended>(i) / n);
    // Equal values need no grouping: in {0.25, 0.25, 0.25, 1} the third gives 3/4 - 0.25 = 0.5,
    // the full step.
    if (gap > result.D) result = {gap, x};
  }
  return result;
}
