#pragma once
// Division by a bin width fixed for a whole run, done as a multiplication by a precomputed
// reciprocal: floor(n / d) = floor(n * m / 2^(63 + l)) with l = ceil(log2 d) and
// m = ceil(2^(63 + l) / d), exact for every numerator below 2^63 (Granlund and Montgomery).

#include <bit>
#include <cstdint>

__extension__ using TUint128 = unsigned __int128;

class TBinDivider {
 public:
  // d in 1 ... 2^63 - 1.
  explicit TBinDivider(uint64_t d)
      : shift_(63 + static_cast<int>(std::bit_width(d - 1))),
        multiplier_(static_cast<uint64_t>(((TUint128{1} << shift_) + d - 1) / d)) {}

  // floor(n / d) for n below 2^63.
  uint64_t Divide(uint64_t n) const {
    return static_cast<uint64_t>((static_cast<TUint128>(n) * multiplier_) >> shift_);
  }

 private:
  int shift_;
  uint64_t multiplier_;
};
