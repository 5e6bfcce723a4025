// Integer power with wrap-around.

#include <cstdint>

#include "primes/primes.h"

// Square and multiply over uint64_t, whose products wrap modulo 2^64 as repeated multiplication
// by base would; the result is read back as a signed value.
int64_t Int64Power(int64_t base, int64_t exponent) {
  const auto count = static_cast<int32_t>(static_cast<uint32_t>(exponent));
  uint64_t result = 1;
  uint64_t power = static_cast<uint64_t>(base);
  for (auto e = count > 0 ? static_cast<uint32_t>(count) : 0u; e != 0; e >>= 1) {
    if (e & 1u) result *= power;
    power *= power;
  }
  return static_cast<int64_t>(result);
}
