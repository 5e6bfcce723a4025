#pragma once
// One test of the lab behind one interface: what a sample is, its cells with their exact
// probabilities, and how a trial's samples are counted from a source's values. A run (trials of
// samples, the second level, the verdict) treats every test alike; the four views are tests too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/trial_judge.h"
#include "lab/value_source.h"
#include "lab/views.h"
#include "platform/extended.h"

// What counting one trial read.
struct TTrialRead {
  uint64_t units = 0;     // values read (bytes, for a test of bytes)
  bool complete = false;  // every sample counted: false when the input ended or the count stopped
};

class TLabTest {
 public:
  virtual ~TLabTest() = default;

  // Each cell's probability for the source's range, exact to Extended's precision: they sum to 1.
  virtual const std::vector<Extended>& Probabilities() const = 0;
  // The cells as the trial judge takes them (trial_judge.h): by default a class for each
  // distinct probability, given as computed.
  virtual TCellModel CellModel() const;
  // The values (bytes) one sample takes, or 0 when that depends on the values (a gap, a
  // coupon collection): then each trial reads its values in order, in blocks of
  // kInOrderBlock, and drops what its last block holds beyond its last sample.
  virtual uint64_t UnitsPerSample() const = 0;
  // True when a sample is made of the raw output's bytes (NextBytes) rather than of values.
  virtual bool ReadsBytes() const { return false; }
  // Counts the next N samples of source into counts (one entry a cell, added to).
  virtual TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                                const TStopCheck& stopped) const = 0;
};

// The block in which a test whose samples take a varying number of values reads them.
constexpr size_t kInOrderBlock = 4096;

// Counts N samples of k values each: hands count blocks of whole samples (values, how many
// samples), looking at stopped about every million values.
TTrialRead CountFixedSamples(
    TValueSource& source, uint64_t k, uint64_t N, const TStopCheck& stopped,
    const std::function<void(const uint64_t* values, size_t samples)>& count);

// Counts N samples that take as many values as they need: hands count blocks of
// kInOrderBlock values (fewer at the input's end) with the samples still to count; count takes
// the block's values in order (keeping a sample's state across blocks) and lowers left by
// each sample it completes, stopping at 0. What the last block holds beyond the last sample is
// dropped.
TTrialRead CountSamplesInOrder(
    TValueSource& source, uint64_t N, const TStopCheck& stopped,
    const std::function<void(const uint64_t* values, size_t n, uint64_t& left)>& count);

// The test of a view with B bins over a source's range (the bytes view ignores B).
std::unique_ptr<TLabTest> MakeViewTest(TLabView view, uint32_t B, const TValueRange& range);
