/*
 * Finds the width of a cell, and its log2 where one exists.
 */
#include "lab/tests/equal_cells.h"

TEqualCells::TEqualCells(TUInt128 d, const TValueRange& range)
    : width(static_cast<uint64_t>(range.Count() / d)), shift(-1) {
  if ((width & (width - 1)) == 0)
    for (shift = 0; (uint64_t{1} << shift) < width; ++shift) {
    }
}
