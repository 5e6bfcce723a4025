// Deterministic Miller-Rabin in Montgomery form.

#include "primes/miller_rabin.h"

#include <cstdint>
#include <span>

#include "primes/montgomery.h"

namespace {

constexpr uint64_t kSmallBasesBound = 4759123141;
constexpr uint64_t kSmallBases[] = {2, 7, 61};
constexpr uint64_t kBases[] = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};

}  // namespace

bool MillerRabinIsPrime(uint64_t n) {
  using TBases = std::span<const uint64_t>;
  const TBases bases = n < kSmallBasesBound ? TBases(kSmallBases) : TBases(kBases);
  const TMontgomery mod(n);
  const int s = __builtin_ctzll(n - 1);
  const uint64_t d = (n - 1) >> s;
  const uint64_t one = mod.One();
  // Forms are fully reduced, so this is the single form of -1 and plain equality suffices.
  const uint64_t minus_one = n - one;
  for (const uint64_t a : bases) {
    const uint64_t base = mod.ToForm(a);
    // n divides a, as 7 does for n = 7; the powers would all stay 0 and a prime would be rejected.
    if (base == 0) continue;
    uint64_t x = mod.Power(base, d);
    if (x == one || x == minus_one) continue;
    // For n = 13, d = 3 and s = 2: base 2 gives 8, then one squaring gives 12, which is -1.
    int i = 1;
    for (; i < s; ++i) {
      x = mod.Multiply(x, x);
      if (x == minus_one) break;
    }
    if (i == s) return false;
  }
  return true;
}
