#pragma once
// Splitting of 64-bit composites by Pollard's rho method in Brent's variant.

#include <cstdint>

// A divisor d of the odd composite n with 1 < d < n. The walk y := y^2 + c runs in
// Montgomery form and multiplies 128 differences per gcd; a walk that closes without a proper
// divisor starts again with the next c.
uint64_t PollardBrent(uint64_t n);
