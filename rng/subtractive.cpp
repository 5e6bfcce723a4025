/*
 * Draws uniform values as differences of two entries of a 55-entry table, writing each difference
 * back so that it feeds later draws. A negative seed makes SubtractiveUniform call Initialise,
 * which fills and mixes the table and sets the caller's seed to 1, so later calls continue the
 * sequence. The table and indices are shared by all callers, so separate seed variables do not
 * give separate streams. A negative seed must come first, as the table starts out all zeros.
 */
#include "rng/subtractive.h"

#include <cmath>

#include "platform/fp_errors.h"

namespace {

constexpr Extended kModulus = 4000000;
constexpr Extended kSeedOffset = 1618033;
constexpr Extended kOutputFactor = 2.5e-7L;
constexpr int kTableSize = 55;
constexpr int kFillMultiplier = 21;
constexpr int kPartnerStart = 31;
constexpr int kWarmUpOffset = 30;
constexpr int kWarmUpRounds = 4;

// The lag table, indices 1 to 55 (index 0 unused), and the two running indices.
Extended table[kTableSize + 1];
int32_t nextIndex = 0;
int32_t partnerIndex = 0;

// m reduced into 0 ... 4000000; a negative m whose magnitude is a multiple of the modulus
// gives the modulus itself.
Extended ReduceSeed(Extended m) {
  if (m >= 0) return m - kModulus * static_cast<Extended>(CheckedTrunc(m / kModulus));
  const Extended magnitude = std::fabs(m);
  // Seed -2147483648 gives m = -2145865615; 536 whole moduli are added back, leaving 2134385.
  return kModulus - magnitude + kModulus * static_cast<Extended>(CheckedTrunc(magnitude / kModulus));
}

void Initialise(int32_t& seed) {
  Extended m = ReduceSeed(static_cast<Extended>(seed) + kSeedOffset);
  table[kTableSize] = m;
  Extended k = 1;
  for (int i = 1; i < kTableSize; ++i) {
    // 21 and 55 share no factor, so j visits each of 1 ... 54 once, in the order 21, 42, 8 and so
    // on.
    const int j = (kFillMultiplier * i) % kTableSize;
    table[j] = k;
    k = m - k;
    if (k < 0) k = k + kModulus;
    m = table[j];
  }
  for (int round = 0; round < kWarmUpRounds; ++round) {
    for (int i = 1; i <= kTableSize; ++i) {
      // The partner lies 31 places ahead, wrapping round: entry 1 uses 32, entry 25 uses 1.
      // Entries from 25 on thus subtract values already changed in this round, so the order
      // matters.
      table[i] = table[i] - table[1 + ((i + kWarmUpOffset) % kTableSize)];
      if (table[i] < 0) table[i] = table[i] + kModulus;
    }
  }
  // Both indices are advanced before use, so the first draw takes entries 1 and 32.
  nextIndex = 0;
  partnerIndex = kPartnerStart;
  seed = 1;
}

}  // namespace

Extended SubtractiveUniform(int32_t& seed) {
  if (seed < 0) Initialise(seed);
  if (++nextIndex == kTableSize + 1) nextIndex = 1;
  if (++partnerIndex == kTableSize + 1) partnerIndex = 1;
  Extended m = table[nextIndex] - table[partnerIndex];
  if (m < 0) m = m + kModulus;
  table[nextIndex] = m;
  return m * kOutputFactor;
}

Extended ExponentialDeviate(int32_t& seed) { return -CheckedLn(SubtractiveUniform(seed)); }
