#pragma once
// Holm's step-down correction for testing several hypotheses at once.

#include <vector>

#include "platform/extended.h"

// Which of the p-values Holm's method rejects at family-wise level alpha: with the p-values
// in ascending order, p_(j) (j = 0, 1, ...) is rejected while every p_(i), i <= j, is below
// alpha / (m - i). When every hypothesis holds, some p is rejected with probability at most
// alpha, whatever the dependence between the tests.
std::vector<bool> HolmRejects(const std::vector<Extended>& p, Extended alpha);
