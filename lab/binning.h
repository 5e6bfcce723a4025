#pragma once
// Exact binning of values v - MIN in 0 ... R - 1 into B bins: bin floor(B * (v - MIN) / R),
// for any R up to 2^64, without a division per value.

#include <cstdint>
#include <vector>

#include "lab/value_source.h"

// The four ways, as small value types a counting loop keeps in registers.
struct TShiftBins {  // R = 2^k and B * R <= 2^64: (B * u) >> k in 64 bits
  uint64_t bins;
  int shift;
  uint32_t operator()(uint64_t u) const { return static_cast<uint32_t>((u * bins) >> shift); }
};
struct TWideShiftBins {  // R = 2^k otherwise: the same product in 128 bits
  uint64_t bins;
  int shift;
  uint32_t operator()(uint64_t u) const {
    return static_cast<uint32_t>((TUInt128{u} * bins) >> shift);
  }
};
struct TTableBins {  // R <= 2^16 otherwise: a table of R bins
  const uint32_t* table;
  uint32_t operator()(uint64_t u) const { return table[u]; }
};
struct TReciprocalBins {  // otherwise: u times floor(B * 2^64 / R), one step up at an edge
  uint64_t magic;
  const uint64_t* edges;  // edges[b] = ceil(b * R / B), the first value of bin b
  uint32_t operator()(uint64_t u) const {
    const uint32_t b = static_cast<uint32_t>((TUInt128{u} * magic) >> 64);
    return b + (u >= edges[b + 1]);
  }
};

class TBinner {
 public:
  enum class TKind { Shift, WideShift, Table, Reciprocal };

  TBinner(uint32_t B, const TValueRange& range);

  uint32_t Bins() const { return bins_; }
  TKind Kind() const { return kind_; }

  // Calls f with the binning function of this range and B, and returns what f returns.
  template <class F>
  decltype(auto) WithBinFunction(F&& f) const {
    switch (kind_) {
      case TKind::Shift:
        return f(TShiftBins{bins_, shift_});
      case TKind::WideShift:
        return f(TWideShiftBins{bins_, shift_});
      case TKind::Table:
        return f(TTableBins{table_.data()});
      case TKind::Reciprocal:
        break;
    }
    return f(TReciprocalBins{magic_, edges_.data()});
  }

  // The bin of one value.
  uint32_t operator()(uint64_t u) const {
    return WithBinFunction([u](const auto& bin) { return bin(u); });
  }

 private:
  uint32_t bins_;
  TKind kind_;
  int shift_ = 0;
  uint64_t magic_ = 0;
  std::vector<uint32_t> table_;
  std::vector<uint64_t> edges_;
};
