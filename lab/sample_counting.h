#pragma once
// The counting loops of the bins, pairs and triples views over values handed out one at a time:
// shared by the block-wise count and by the sources that count their values as they make them.

#include <cstddef>
#include <cstdint>

#include "lab/lab_view.h"

// Counts samples of k values each from next() into counts: the cell of a sample is its values'
// bins read as the k digits of a number in base B, the first value's bin the highest digit.
template <int k, class TNext, class TBin>
void CountCells(TNext& next, size_t samples, const uint32_t B, uint32_t* counts, const TBin bin) {
  for (size_t i = 0; i < samples; ++i) {
    uint32_t cell = bin(next());
    for (int j = 1; j < k; ++j) cell = cell * B + bin(next());
    ++counts[cell];
  }
}

// Counts samples of the view from next() (v - MIN, one value a call) into counts. The bin
// function and B are taken by value, so that the loop keeps them in registers (through counts
// they could otherwise be stored to).
template <class TNext, class TBin>
void CountSamplesOf(TLabView view, TNext next, size_t samples, const uint32_t B,
                    uint32_t* counts, const TBin bin) {
  switch (ViewFacts(view).binDigits) {
    case 1:
      CountCells<1>(next, samples, B, counts, bin);
      break;
    case 2:
      CountCells<2>(next, samples, B, counts, bin);
      break;
    case 3:
      CountCells<3>(next, samples, B, counts, bin);
      break;
    default:  // bytes are counted as they are
      break;
  }
}
