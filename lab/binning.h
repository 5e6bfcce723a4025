#pragma once
// Exact binning of values v - MIN in 0 ... R - 1 into B bins: bin floor(B * (v - MIN) / R),
// for any R up to 2^64, without a division per value.

#include <cstdint>
#include <vector>

#include "lab/value_source.h"

class TBinner {
 public:
  enum class TKind {
    Shift,       // R = 2^k: (B * u) >> k
    Table,       // R <= 2^16 otherwise: a table of R bins
    Reciprocal,  // otherwise: u times floor(B * 2^64 / R), then one step up at a bin's edge
  };

  TBinner(uint32_t B, const TValueRange& range);

  uint32_t Bins() const { return bins_; }
  TKind Kind() const { return kind_; }

  uint32_t operator()(uint64_t u) const {
    switch (kind_) {
      case TKind::Shift:
        return ShiftBin(u);
      case TKind::Table:
        return TableBin(u);
      case TKind::Reciprocal:
        break;
    }
    return ReciprocalBin(u);
  }

  // The three ways, for loops that choose one outside the loop.
  uint32_t ShiftBin(uint64_t u) const {
    return static_cast<uint32_t>((TUInt128{u} * bins_) >> shift_);
  }
  uint32_t TableBin(uint64_t u) const { return table_[u]; }
  uint32_t ReciprocalBin(uint64_t u) const {
    uint32_t b = static_cast<uint32_t>((TUInt128{u} * magic_) >> 64);
    return b + (u >= edges_[b + 1]);
  }

 private:
  uint32_t bins_;
  TKind kind_;
  int shift_ = 0;
  uint64_t magic_ = 0;
  std::vector<uint32_t> table_;
  std::vector<uint64_t> edges_;  // edges_[b] = ceil(b * R / B), the first value of bin b
};
