/*
 * Holds the generator's shared state, its clock seeding and the slow path for very large bounds.
 */
#include "rng/lcg64.h"

#include "platform/fp_errors.h"
#include "platform/performance_counter.h"

uint64_t Lcg64State = 0;

void Lcg64Seed() { Lcg64State = PerformanceCounter(); }

uint64_t Lcg64RangeWideFrom(uint64_t& state, uint64_t n) {
  // The state moves on before the truncation can throw, so a failed draw still uses up one value.
  const int64_t r = CheckedTrunc(Lcg64NextFrom(state) * static_cast<Extended>(n));
  if (r < 0) throw ERangeError();
  return static_cast<uint64_t>(r);
}
