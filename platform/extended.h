#pragma once
// The 80-bit extended-precision floating-point type every numerical routine works in.

#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x86-64 80-bit type with a 64-bit significand");
