/*
 * Collects the probabilities through a callback that keeps a pointer to this object, which must
 * therefore outlive it.
 */
#include "procedures/trial_p_values.h"

TTrialObserver TTrialPValues::Observer() {
  return [this](const TTrialResults& results) {
    prob32.push_back(results.prob32);
    prob64.push_back(results.prob64);
  };
}
