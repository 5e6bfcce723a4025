#pragma once
// The four views of a source: what one sample is and into which cell it is counted.
//   bins     one value into one of B bins: floor(B * (v - MIN) / R), exactly
//   pairs    two successive values, cell b1 * B + b2
//   triples  three successive values, cell (b1 * B + b2) * B + b3
//   bytes    one byte of the raw output, 256 cells

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lab/binning.h"
#include "lab/value_source.h"

enum class TLabView { Bins, Pairs, Triples, Bytes };

// The view of a name ("bins", "pairs", "triples", "bytes"), or none.
std::optional<TLabView> ParseView(const std::string& name);
const char* ViewName(TLabView view);

// How many values one sample takes (1, 2 or 3; bytes count bytes, one each).
int ValuesPerSample(TLabView view);

// What a sample of the view is called in messages: "values", "pairs", "triples", "bytes".
const char* SampleNoun(TLabView view);

// The number of cells of a view with B bins: B, B^2, B^3 or 256.
uint64_t CellCount(TLabView view, uint32_t B);

// The largest number of cells a view may have.
constexpr uint64_t kMaxCells = uint64_t{1} << 24;

// A source that counts the samples of a view as it makes its values, which spares a fast
// generator the round trip of its values through memory. CountTrial uses it when a source
// offers it.
class TSelfCountingSource {
 public:
  virtual ~TSelfCountingSource() = default;
  // Counts the next N samples of the view (bins, pairs or triples) into counts.
  virtual void CountSamples(TLabView view, const TBinner& binner, uint64_t N,
                            uint32_t* counts) = 0;
};

// Asked about every million samples whether the count is to stop.
using TStopCheck = std::function<bool()>;

// Counts one trial of N samples of source into counts (CellCount entries, added to). Reads
// exactly N * ValuesPerSample values (N bytes for the bytes view) unless the input ends or
// stopped says so. Returns how many values (bytes) it read: fewer than asked when the input
// ended or the count stopped.
uint64_t CountTrial(TValueSource& source, TLabView view, const TBinner& binner, uint64_t N,
                    uint32_t* counts, const TStopCheck& stopped = {});
