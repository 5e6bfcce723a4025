// Brent's cycle search with batched gcds and a step-by-step replay of the last batch.

#include "primes/pollard_brent.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "primes/montgomery.h"

namespace {

// Differences multiplied together before one gcd.
constexpr uint64_t kBatch = 128;

uint64_t Distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

// The gcd of n with the walk y := y^2 + c from y = 2, or n when the walk closes first.
uint64_t BrentWalk(const TMontgomery& mod, uint64_t c) {
  const uint64_t n = mod.Modulus();
  const auto step = [&mod, c](uint64_t y) { return mod.Add(mod.Multiply(y, y), c); };
  uint64_t y = mod.ToForm(2);
  uint64_t x = y;
  uint64_t saved = y;  // y at the start of the last batch
  uint64_t product = mod.One();
  uint64_t g = 1;
  for (uint64_t r = 1; g == 1; r *= 2) {
    x = y;
    for (uint64_t i = 0; i < r; ++i) y = step(y);
    for (uint64_t k = 0; k < r && g == 1; k += kBatch) {
      saved = y;
      for (uint64_t i = 0, count = std::min(kBatch, r - k); i < count; ++i) {
        y = step(y);
        product = mod.Multiply(product, Distance(x, y));
      }
      g = std::gcd(product, n);
    }
  }
  if (g != n) return g;
  // The batch's product reached 0 modulo n: replay it one difference at a time.
  do {
    saved = step(saved);
    g = std::gcd(Distance(x, saved), n);
  } while (g == 1);
  return g;
}

}  // namespace

uint64_t PollardBrent(uint64_t n) {
  const TMontgomery mod(n);
  for (uint64_t c = 1;; ++c) {
    const uint64_t g = BrentWalk(mod, mod.ToForm(c));
    if (g != n) return g;
  }
}
