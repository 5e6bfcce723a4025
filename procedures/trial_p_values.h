#pragma once
// The probabilities of every trial of a side-by-side run, one list per generator, for charts.

#include <vector>

#include "platform/extended.h"
#include "procedures/side_by_side.h"

struct TTrialPValues {
  std::vector<Extended> prob32, prob64;  // in trial order

  // An observer that appends each trial's two probabilities to the lists.
  TTrialObserver Observer();
};
