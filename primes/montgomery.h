#pragma once
// Products modulo an odd 64-bit n by Montgomery's reduction (R = 2^64), for the prime test and
// the factoring beyond the table.

#include <cstdint>

__extension__ using TUint128 = unsigned __int128;

// Residues modulo n kept in Montgomery form a R mod n, each fully reduced to 0 ... n - 1, so
// equal residues have equal forms.
class TMontgomery {
 public:
  // For odd n >= 3.
  explicit TMontgomery(uint64_t n) : n_(n), inverse_(Inverse(n)) {
    one_ = (0 - n) % n;  // 2^64 mod n
    r_squared_ = static_cast<uint64_t>(static_cast<TUint128>(one_) * one_ % n);
  }

  uint64_t Modulus() const { return n_; }
  // The form of 1.
  uint64_t One() const { return one_; }
  // The form of a.
  uint64_t ToForm(uint64_t a) const { return Multiply(a % n_, r_squared_); }

  // The form of the product of the residues whose forms are a and b.
  // (a b - m n) / 2^64 with m = a b n^-1 mod 2^64, so that the low halves cancel: the
  // difference of the high halves, both below n, plus n when it is negative.
  uint64_t Multiply(uint64_t a, uint64_t b) const {
    const TUint128 t = static_cast<TUint128>(a) * b;
    const uint64_t m = static_cast<uint64_t>(t) * inverse_;
    const auto high = static_cast<uint64_t>(t >> 64);
    const auto subtrahend = static_cast<uint64_t>((static_cast<TUint128>(m) * n_) >> 64);
    return high >= subtrahend ? high - subtrahend : high - subtrahend + n_;
  }

  // The form of a + b, for forms a and b.
  uint64_t Add(uint64_t a, uint64_t b) const {
    const uint64_t s = a + b;
    return s < a || s >= n_ ? s - n_ : s;  // s < a: the sum passed 2^64
  }

  // The form of base^e, for the form base, by square and multiply from the top bit.
  uint64_t Power(uint64_t base, uint64_t e) const {
    uint64_t result = one_;
    for (int bit = 63 - __builtin_clzll(e | 1); bit >= 0; --bit) {
      result = Multiply(result, result);
      if ((e >> bit) & 1) result = Multiply(result, base);
    }
    return result;
  }

 private:
  // n^-1 modulo 2^64 by Newton's iteration; each step doubles the correct low bits (n is its
  // own inverse modulo 8).
  static uint64_t Inverse(uint64_t n) {
    uint64_t inverse = n;
    for (int i = 0; i < 5; ++i) inverse *= 2 - n * inverse;
    return inverse;
  }

  uint64_t n_;
  uint64_t inverse_;
  uint64_t one_;
  uint64_t r_squared_;
};
