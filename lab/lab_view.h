#pragma once
// The four views of a source and their facts, in one table that every switch and message
// reads:
//   bins     one value into one of B bins: floor(B * (v - MIN) / R), exactly
//   pairs    two successive values, cell b1 * B + b2
//   triples  three successive values, cell (b1 * B + b2) * B + b3
//   bytes    one byte of the raw output, 256 cells

#include <array>
#include <cstddef>
#include <cstdint>

enum class TLabView { Bins, Pairs, Triples, Bytes };

struct TLabViewFacts {
  TLabView view;
  const char* name;        // as the command line and the output write it
  const char* sampleNoun;  // what a sample is called in messages
  int valuesPerSample;     // values (bytes, for the bytes view) one sample takes
  int binDigits;           // a cell is this many bins read as digits base B; 0: a byte
  uint32_t maxBins;        // the largest B, so that the cells stay within kMaxCells
};

// The largest number of cells a view may have.
constexpr uint64_t kMaxCells = uint64_t{1} << 24;

inline constexpr std::array<TLabViewFacts, 4> kLabViews = {{
    {TLabView::Bins, "bins", "values", 1, 1, 65536},
    {TLabView::Pairs, "pairs", "pairs", 2, 2, 4096},
    {TLabView::Triples, "triples", "triples", 3, 3, 256},
    {TLabView::Bytes, "bytes", "bytes", 1, 0, 256},
}};

constexpr const TLabViewFacts& ViewFacts(TLabView view) {
  return kLabViews[static_cast<size_t>(view)];
}

// The number of cells of a view with B bins: B, B^2, B^3 or 256.
constexpr uint64_t CellCount(TLabView view, uint32_t B) {
  uint64_t cells = ViewFacts(view).binDigits == 0 ? 256 : 1;
  for (int d = 0; d < ViewFacts(view).binDigits; ++d) cells *= B;
  return cells;
}

static_assert(CellCount(TLabView::Pairs, ViewFacts(TLabView::Pairs).maxBins) <= kMaxCells);
static_assert(CellCount(TLabView::Triples, ViewFacts(TLabView::Triples).maxBins) <= kMaxCells);
