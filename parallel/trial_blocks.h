#pragma once
// The trials of a run cut into consecutive blocks, the unit of work handed to a worker.

#include <cstddef>
#include <cstdint>

// Trials first ... first + count - 1, counted from 0.
struct TTrialBlock {
  int64_t first;
  int64_t count;
};

// `trials` trials in blocks of `perBlock` (the last one may be shorter).
class TTrialBlocks {
 public:
  TTrialBlocks(int64_t trials, int64_t perBlock);

  size_t Count() const { return count_; }
  TTrialBlock operator[](size_t block) const;

 private:
  int64_t trials_, perBlock_;
  size_t count_;
};

// A block length for `trials` trials on `jobs` workers: about eight blocks per worker, so that
// the load evens out, and at most 256 KiB of results per block (bytesPerTrial each), so that
// the blocks waiting for their turn stay small. At least one trial, and one for one worker,
// whose trials are then taken up as soon as each is drawn.
int64_t TrialsPerBlock(int64_t trials, unsigned jobs, int64_t bytesPerTrial);
