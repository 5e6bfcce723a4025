#pragma once
// Counting a trial of a view, and the views by name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lab/binning.h"
#include "lab/lab_view.h"
#include "lab/value_source.h"

// The view of a name ("bins", "pairs", "triples", "bytes"), or none.
std::optional<TLabView> ParseView(const std::string& name);
const char* ViewName(TLabView view);

// How many values one sample takes (1, 2 or 3; bytes count bytes, one each).
int ValuesPerSample(TLabView view);

// What a sample of the view is called in messages: "values", "pairs", "triples", "bytes".
const char* SampleNoun(TLabView view);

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
