#pragma once
// For tests: comparison of Extended values without the round trip through double that
// EXPECT_NEAR makes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/extended.h"

// Succeeds when |actual - expected| <= tolerance, printing both values in full otherwise.
inline ::testing::AssertionResult NearExtended(Extended actual, Extended expected,
                                               Extended tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.21Lg differs from %.21Lg by more than %.3Lg", actual,
                expected, tolerance);
  return ::testing::AssertionFailure() << buf;
}
