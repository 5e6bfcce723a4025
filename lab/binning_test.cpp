// Exact binning against the plain 128-bit division, at and around every kind of bin edge.

#include <gtest/gtest.h>

#include "lab/binning.h"

namespace {

uint32_t DividedBin(uint64_t u, uint32_t B, const TValueRange& range) {
  return static_cast<uint32_t>(TUInt128{u} * B / range.Count());
}

TEST(Binning, EqualsTheDivisionAroundEveryEdge) {
  struct TCase {
    uint64_t span;  // R - 1
    uint32_t B;
    TBinner::TKind kind;
  };
  const TCase cases[] = {
      {~uint64_t{0}, 10, TBinner::TKind::WideShift},       // R = 2^64
      {~uint64_t{0}, 65536, TBinner::TKind::WideShift},
      {0xFFFFFFFFu, 65536, TBinner::TKind::Shift},          // R = 2^32
      {(uint64_t{1} << 48) - 1, 65536, TBinner::TKind::Shift},
      {(uint64_t{1} << 48) - 1, 65535, TBinner::TKind::Shift},
      {(uint64_t{1} << 49) - 1, 65536, TBinner::TKind::WideShift},
      {255, 7, TBinner::TKind::Shift},                      // R = 2^8, B does not divide it
      {9, 16, TBinner::TKind::Table},                       // B > R: some bins stay empty
      {9999, 7, TBinner::TKind::Table},
      {65535 - 1, 65536, TBinner::TKind::Table},
      {~uint64_t{0} - 1, 3, TBinner::TKind::Reciprocal},   // R = 2^64 - 1
      {2147483646 - 1, 16, TBinner::TKind::Reciprocal},    // minstd's range
      {(uint64_t{3} << 40) + 6, 65536, TBinner::TKind::Reciprocal},
      {1000006, 9973, TBinner::TKind::Reciprocal},
  };
  for (const TCase& c : cases) {
    const TValueRange range{0, c.span};
    const TBinner binner(c.B, range);
    EXPECT_EQ(binner.Kind(), c.kind) << c.span;
    const TUInt128 R = range.Count();
    // The first value of a few bins, and the values either side of it.
    for (uint32_t b : {uint32_t{0}, uint32_t{1}, c.B / 3, c.B / 2, c.B - 1}) {
      const TUInt128 edge = (TUInt128{b} * R + c.B - 1) / c.B;
      for (int delta = -2; delta <= 2; ++delta) {
        const TUInt128 u = edge + delta;
        if (edge + delta > R - 1 || (delta < 0 && edge < TUInt128(-delta))) continue;
        const uint64_t v = static_cast<uint64_t>(u);
        ASSERT_EQ(binner(v), DividedBin(v, c.B, range)) << c.span << " B " << c.B << " u " << v;
      }
    }
    EXPECT_EQ(binner(c.span), DividedBin(c.span, c.B, range)) << c.span;
  }
}

}  // namespace
