#pragma once
// The exact probabilities of a view's cells for a source's range.

#include <cstdint>

#include "lab/lab_view.h"
#include "lab/trial_judge.h"
#include "lab/value_source.h"

// The cells of the view with B bins (ignored for bytes) over R = range.Count() values: bin b
// holds the ceil((b + 1) R / B) - ceil(b R / B) values that floor(B u / R) maps to it, that is
// floor(R / B) or one more; a bin's probability is its share of the R values, a pair's or a
// triple's the product of its bins' shares. Classes by the number of wider bins in a cell
// (one class when B divides R). Needs 2 <= B <= R.
TCellModel ViewCellModel(TLabView view, uint32_t B, const TValueRange& range);

// Whether some bin holds one value more than another (B does not divide R).
bool UnequalBins(TLabView view, uint32_t B, const TValueRange& range);
