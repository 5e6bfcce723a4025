#pragma once
// The square-root bound of trial division by the table primes.

#include <cstdint>

#include "platform/extended.h"
#include "platform/fp_errors.h"

// trunc(sqrt(v)) in extended precision; exact (the integer square root) for every v >= 0,
// since the 64-bit significand keeps sqrt(v) more than half an ulp away from the next
// integer. A negative v raises EInvalidOp.
inline int64_t TruncSqrt(int64_t v) {
  return CheckedTrunc(CheckedSqrt(static_cast<Extended>(v)));
}
