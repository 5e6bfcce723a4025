#pragma once
// The probabilities of every trial of a side-by-side run, one list per generator, for charts.

#include <vector>

#include "app/side_by_side.h"
#include "platform/extended.h"

struct TTrialPValues {
  std::vector<Extended> prob32, prob64;  // in trial order

  // An observer that appends each trial's two probabilities to the lists.
  TTrialObserver Observer();
};
