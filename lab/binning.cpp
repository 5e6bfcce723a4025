#include "lab/binning.h"

TBinner::TBinner(uint32_t B, const TValueRange& range) : bins_(B) {
  const TUInt128 R = range.Count();
  if ((R & (R - 1)) == 0) {
    while ((TUInt128{1} << shift_) < R) ++shift_;
    kind_ = TUInt128{B} * R <= (TUInt128{1} << 64) ? TKind::Shift : TKind::WideShift;
  } else if (R <= (TUInt128{1} << 16)) {
    kind_ = TKind::Table;
    table_.resize(static_cast<size_t>(R));
    for (uint64_t u = 0; u < R; ++u) table_[u] = static_cast<uint32_t>(TUInt128{u} * B / R);
  } else {
    // R > 2^16 >= B, so the multiplier is below 2^64 and the product of u and it falls short
    // of B * u / R by less than one: the estimate is the bin or the one below it.
    kind_ = TKind::Reciprocal;
    magic_ = static_cast<uint64_t>((TUInt128{B} << 64) / R);
    edges_.resize(B + 1);
    for (uint32_t b = 0; b <= B; ++b)
      edges_[b] = static_cast<uint64_t>((TUInt128{b} * R + B - 1) / B);
  }
}
