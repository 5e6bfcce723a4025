#pragma once
// One stream counted once for several tests: a source's values are read (or made) block by
// block on every worker, and each block is counted by every test of the list, so a generator
// that cannot jump ahead is run once for all of them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lab/battery_tiers.h"
#include "lab/lab_test.h"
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
  // applies unless it refuses the values it sees (a bit window of a range that is not 2^k
  // values, bytes of such a range, more bins than values).
  TStreamCounts(TValueSource& source, const std::vector<TBatteryTest>& tests, unsigned jobs);
  ~TStreamCounts();
  TStreamCounts(const TStreamCounts&) = delete;
  TStreamCounts& operator=(const TStreamCounts&) = delete;

  bool Applies(size_t test) const { return tests_[test] != nullptr; }
  // The test as made for the values it sees; only when it applies.
  const TLabTest& Test(size_t test) const { return *tests_[test]; }
  // The test's cells; 0 when it does not apply.
  uint64_t Cells(size_t test) const { return cells_[test]; }
  // Whether the stream is made block by block where each block starts (a generator that
  // jumps ahead, a regular file), on every worker at once; otherwise it is read once in order.
  bool Jumps() const { return jumps_; }
  // The values counted so far.
  uint64_t Position() const { return position_; }

  // Counts the values from Position() up to `to` into counts[test] (Cells entries) of the
  // active tests: every sample of a fixed number of values (bytes) that ends among them, and
  // for a test whose samples take as many values as they need, the samples that begin and end
  // within one block of values (each block starts a sample afresh). A test with a share of 1/S
  // sees the first 1/S of each block's values alone. Returns false when the
  // input ended first (Position() says where). Stops with EInterrupted on Ctrl+C.
  bool CountTo(uint64_t to, const std::vector<bool>& active,
               std::vector<std::vector<uint64_t>>& counts, const TStreamControl& control);

 private:
  struct TSlot;
  struct TAccumulator;
  class TAccumulators;
  // The units (bytes, for a test of bytes) a value gives the test, and the values before a
  // block that a sample ending in it may take.
  uint64_t UnitsPerValue(size_t test) const;
  size_t Prefix(size_t test) const;
  void CountBlock(size_t test, const uint64_t* values, uint64_t first, size_t n,
                  uint32_t* counts) const;

  TValueSource& source_;
  std::unique_ptr<TValueSource> readAhead_;  // a generator read in order, made on a thread
  TValueSource* reader_;                     // what is read in order
  std::vector<TBatteryTest> specs_;
  std::vector<std::unique_ptr<TLabTest>> tests_;  // none: the test does not apply
  std::vector<uint64_t> cells_;
  unsigned jobs_;
  bool jumps_;
  uint64_t position_ = 0;
  TReadTurns turns_;
  size_t prefix_ = 0;           // the most values a block's first samples take before it
  std::vector<uint64_t> tail_;  // the last values read in order, for samples across blocks
  size_t tailSize_ = 0;
};
