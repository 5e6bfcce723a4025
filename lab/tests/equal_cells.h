#pragma once
// Values into d equal cells when d divides the range's R values: cell u / (R / d), a shift when
// R / d is a power of two.

#include <cstdint>

#include "lab/value_source.h"

struct TEqualCells {
  TEqualCells(TUInt128 d, const TValueRange& range);
  uint64_t width;  // R / d values a cell
  int shift;       // log2(width), or -1 when width is not a power of two

  template <class F>
  decltype(auto) WithCellFunction(F&& f) const {
    if (shift >= 0) return f([s = shift](uint64_t u) { return u >> s; });
    return f([w = width](uint64_t u) { return u / w; });
  }
};
