#pragma once
// The Kolmogorov-Smirnov distance of a sample of [0, 1] from the uniform law.

#include <vector>

#include "platform/extended.h"

// The largest gap D and the sample value at which it occurs.
struct TKsDistance {
  Extended D;
  Extended position;
};

// D = sup |F(x) - x| over x, where F is the empirical distribution of the sample (non-empty,
// values in [0, 1]). The supremum is reached at a sample value, just before or at its step:
// D = max over the sorted values x(i) of i/n - x(i) and x(i) - (i-1)/n. The first such value
// is the position. An empty sample throws std::invalid_argument.
TKsDistance KsDistanceUniform(std::vector<Extended> sample);
