#pragma once
// One stream counted once for several tests: a source's values are read (or made) block by
// block on every worker, and each block is counted by every test of the list, so a generator
// that cannot jump ahead is run once for all of them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lab/battery_tiers.h"
#include "lab/binning.h"
#include "lab/read_turns.h"
#include "lab/value_source.h"

// How a caller follows and stops the counting.
struct TStreamControl {
  const std::atomic<bool>* cancel = nullptr;  // raised: the count ends with TRunCancelled
  std::function<void(uint64_t values)> progress;  // values counted since the last call
};

class TStreamCounts {
 public:
  // Prepares counting source (which must outlive this) for the tests on `jobs` workers. A test
  // applies unless its view refuses the source (bytes needs 2^8, 2^16, 2^32 or 2^64 values).
  TStreamCounts(TValueSource& source, const std::vector<TBatteryTest>& tests, unsigned jobs);
  ~TStreamCounts();
  TStreamCounts(const TStreamCounts&) = delete;
  TStreamCounts& operator=(const TStreamCounts&) = delete;

  bool Applies(size_t test) const { return cells_[test] > 0; }
  // The test's cells; 0 when it does not apply.
  uint64_t Cells(size_t test) const { return cells_[test]; }
  // The test's samples among the first `values` values of the stream.
  uint64_t Samples(size_t test, uint64_t values) const;
  // Whether the stream is made block by block where each block starts (a generator that
  // jumps ahead, a regular file), on every worker at once; otherwise it is read once in order.
  bool Jumps() const { return jumps_; }
  // The values counted so far.
  uint64_t Position() const { return position_; }

  // Counts the values from Position() up to `to`: every sample of an active test that ends
  // among them is added to counts[test] (Cells entries). Returns false when the input ended
  // first (Position() says where). Stops with EInterrupted on Ctrl+C.
  bool CountTo(uint64_t to, const std::vector<bool>& active,
               std::vector<std::vector<uint64_t>>& counts, const TStreamControl& control);

 private:
  struct TSlot;
  struct TAccumulator;
  class TAccumulators;
  void CountBlock(size_t test, const uint64_t* values, uint64_t first, size_t n,
                  uint32_t* counts) const;

  TValueSource& source_;
  std::unique_ptr<TValueSource> readAhead_;  // a generator read in order, made on a thread
  TValueSource* reader_;                     // what is read in order
  std::vector<TBatteryTest> tests_;
  std::vector<TBinner> binners_;
  std::vector<uint64_t> cells_;
  int wordBytes_;  // bytes of a value's raw output; 0 when it has none
  unsigned jobs_;
  bool jumps_;
  uint64_t position_ = 0;
  TReadTurns turns_;
  uint64_t tail_[2] = {0, 0};  // the last values read in order, for samples across blocks
  size_t tailSize_ = 0;
};
