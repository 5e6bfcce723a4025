#pragma once
// Products modulo an odd n below 2^63 by Montgomery's reduction (R = 2^64), for the prime test
// and the factoring beyond the table.

#include <cstdint>

__extension__ using TUint128 = unsigned __int128;

// Residues modulo n kept in Montgomery form a R mod n, each fully reduced to 0 ... n - 1, so
// equal residues have equal forms.
class TMontgomery {
 public:
  // For odd n, 3 <= n < 2^63.
  explicit TMontgomery(uint64_t n) : n_(n), minus_inverse_(MinusInverse(n)) {
    one_ = (0 - n) % n;  // 2^64 mod n
    r_squared_ = static_cast<uint64_t>(static_cast<TUint128>(one_) * one_ % n);
  }

  uint64_t Modulus() const { return n_; }
  // The form of 1.
  uint64_t One() const { return one_; }
  // The form of a.
  uint64_t ToForm(uint64_t a) const { return Multiply(a % n_, r_squared_); }

  // The form of the product of the residues whose forms are a and b.
  uint64_t Multiply(uint64_t a, uint64_t b) const {
    const TUint128 t = static_cast<TUint128>(a) * b;
    const uint64_t m = static_cast<uint64_t>(t) * minus_inverse_;
    // t + m n < 2^126 + 2^127: no carry out of 128 bits, and the quotient is below 2n.
    const auto r = static_cast<uint64_t>((t + static_cast<TUint128>(m) * n_) >> 64);
    return r >= n_ ? r - n_ : r;
  }

  // The form of a + b, for forms a and b.
  uint64_t Add(uint64_t a, uint64_t b) const {
    const uint64_t s = a + b;  // below 2^64 since n < 2^63
    return s >= n_ ? s - n_ : s;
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
  // -n^-1 modulo 2^64 by Newton's iteration; each step doubles the correct low bits (n is its
  // own inverse modulo 8).
  static uint64_t MinusInverse(uint64_t n) {
    uint64_t inverse = n;
    for (int i = 0; i < 5; ++i) inverse *= 2 - n * inverse;
    return 0 - inverse;
  }

  uint64_t n_;
  uint64_t minus_inverse_;
  uint64_t one_;
  uint64_t r_squared_;
};
