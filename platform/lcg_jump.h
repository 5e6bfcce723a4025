#pragma once
// Jump-ahead of a linear congruential generator x := a * x + c (mod 2^w), w the width of U.

#include <cstdint>
#include <type_traits>

// The state k steps after x, in O(log k) multiplications: the affine map x -> a * x + c is
// composed with itself by repeated squaring (the map applied 2^i times is a_i * x + c_i with
// a_(i+1) = a_i^2 and c_(i+1) = (a_i + 1) * c_i), and the maps of k's set bits are applied.
template <class U>
constexpr U LcgJump(U x, uint64_t k, U a, U c) {
  static_assert(std::is_unsigned_v<U> && sizeof(U) >= sizeof(unsigned),
                "wrap-around arithmetic needs an unsigned type that is not promoted");
  U mul = 1, add = 0;  // the map of the steps applied so far
  while (k != 0) {
    if (k & 1u) {
      mul *= a;
      add = add * a + c;
    }
    c *= a + 1u;
    a *= a;
    k >>= 1;
  }
  return mul * x + add;
}
