#pragma once
// Pieces shared by the prime test and the factoring beyond the table: the square-root bound of
// trial division and the wheel of candidates above the table.

#include <array>
#include <cstdint>

#include "platform/extended.h"
#include "platform/fp_errors.h"

// trunc(sqrt(v)) in extended precision; exact (the integer square root) for every v >= 0,
// since the 64-bit significand keeps sqrt(v) more than half an ulp away from the next
// integer. A negative v raises EInvalidOp.
inline int64_t TruncSqrt(int64_t v) {
  return CheckedTrunc(CheckedSqrt(static_cast<Extended>(v)));
}

// The numbers prime to 30 above w, the largest odd multiple of 15 not above top + 2, in
// ascending order: w + 2, w + 4, w + 8, w + 14, w + 16, w + 22, w + 26, w + 28, then the same
// offsets plus 30, plus 60, ... Above the table top every prime is one of them.
class TWheel {
 public:
  explicit TWheel(int64_t top) : base_(OddMultipleOf15AtMost(top + 2)) {}

  int64_t Candidate() const { return base_ + kOffsets[step_]; }

  void Next() {
    if (++step_ == kOffsets.size()) {
      step_ = 0;
      base_ += 30;
    }
  }

 private:
  static constexpr std::array<int64_t, 8> kOffsets = {2, 4, 8, 14, 16, 22, 26, 28};

  static int64_t OddMultipleOf15AtMost(int64_t v) {
    const int64_t k = v / 15;
    return 15 * (k % 2 != 0 ? k : k - 1);
  }

  int64_t base_;
  std::size_t step_ = 0;
};
