#pragma once
// The demo's own generators: a lagged subtractive generator over 55 whole numbers modulo
// 4000000 held in extended precision, and exponential deviates drawn from it.

#include <cstdint>

#include "platform/extended.h"

// The next uniform value, a multiple of 2.5e-7 in [0, 1]. A negative seed first rebuilds the
// table from it and is then set to 1, so the same negative seed restarts the same sequence.
Extended SubtractiveUniform(int32_t& seed);

// -ln of one SubtractiveUniform draw: an exponential deviate with mean 1. A draw of 0 raises
// the division-by-zero error.
Extended ExponentialDeviate(int32_t& seed);
