/*
 * Tests the p-values through a sorted list of indices, so the flags come back in input order.
 */
#include "lab/holm.h"

#include <algorithm>
#include <numeric>

std::vector<bool> HolmRejects(const std::vector<Extended>& p, Extended alpha) {
  std::vector<size_t> order(p.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&p](size_t a, size_t b) { return p[a] < p[b]; });
  std::vector<bool> rejected(p.size(), false);
  for (size_t j = 0; j < order.size(); ++j) {
    // With alpha 0.05 and p = 0.04, 0.01, 0.03: 0.01 is below 0.05/3, but 0.03 is not below
    // 0.05/2, so 0.04 is not tried.
    if (!(p[order[j]] < alpha / static_cast<Extended>(order.size() - j))) break;
    rejected[order[j]] = true;
  }
  return rejected;
}
