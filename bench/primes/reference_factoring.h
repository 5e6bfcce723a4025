#pragma once
// The anchors of the prime benchmarks beyond the table: a textbook deterministic Miller-Rabin
// and Pollard-Brent rho, with every product reduced by a 128-bit remainder.

#include <cstdint>
#include <numeric>
#include <vector>

namespace reference {

__extension__ using TUint128 = unsigned __int128;

inline uint64_t MulMod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<TUint128>(a) * b % m);
}

inline uint64_t PowMod(uint64_t b, uint64_t e, uint64_t m) {
  uint64_t r = 1;
  for (b %= m; e != 0; e >>= 1) {
    if (e & 1) r = MulMod(r, b, m);
    b = MulMod(b, b, m);
  }
  return r;
}

// Miller-Rabin with the first twelve prime bases, exact for every n < 2^64.
inline bool IsPrime(uint64_t n) {
  constexpr uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  if (n < 2) return false;
  for (const uint64_t p : kBases) {
    if (n % p == 0) return n == p;
  }
  uint64_t d = n - 1;
  int s = 0;
  for (; d % 2 == 0; d /= 2) ++s;
  for (const uint64_t a : kBases) {
    uint64_t x = PowMod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    int i = 1;
    for (; i < s; ++i) {
      x = MulMod(x, x, n);
      if (x == n - 1) break;
    }
    if (i == s) return false;
  }
  return true;
}

// A non-trivial factor of the odd composite n by Brent's variant of Pollard's rho.
inline uint64_t PollardBrent(uint64_t n) {
  for (uint64_t c = 1;; ++c) {
    uint64_t y = 2, x = 2, g = 1, q = 1, ys = 2;
    const uint64_t m = 128;
    for (uint64_t r = 1; g == 1; r *= 2) {
      x = y;
      for (uint64_t i = 0; i < r; ++i) y = (MulMod(y, y, n) + c) % n;
      for (uint64_t k = 0; k < r && g == 1; k += m) {
        ys = y;
        for (uint64_t i = 0; i < m && i < r - k; ++i) {
          y = (MulMod(y, y, n) + c) % n;
          q = MulMod(q, x > y ? x - y : y - x, n);
        }
        g = std::gcd(q, n);
      }
    }
    if (g == n) {
      do {
        ys = (MulMod(ys, ys, n) + c) % n;
        g = std::gcd(x > ys ? x - ys : ys - x, n);
      } while (g == 1);
    }
    if (g != n) return g;
  }
}

// The prime factors of n >= 2, unsorted: small primes by division, the rest by rho.
inline void Factor(uint64_t n, std::vector<uint64_t>& factors) {
  for (const uint64_t p : {2, 3, 5, 7}) {
    for (; n % p == 0; n /= p) factors.push_back(p);
  }
  if (n == 1) return;
  if (IsPrime(n)) {
    factors.push_back(n);
    return;
  }
  const uint64_t d = PollardBrent(n);
  Factor(d, factors);
  Factor(n / d, factors);
}

}  // namespace reference
