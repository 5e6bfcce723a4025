/*
 * Cuts a run into consecutive blocks of trials and chooses their length from the number of workers
 * and the size of the results.
 */
#include "parallel/trial_blocks.h"

#include <algorithm>

namespace {

constexpr int64_t kBlocksPerJob = 8;
constexpr int64_t kBlockBytes = 256 * 1024;

}  // namespace

// The count is rounded up: 10 trials by 3 give 12 / 3 = 4 blocks. perBlock must be at least 1.
TTrialBlocks::TTrialBlocks(int64_t trials, int64_t perBlock)
    : trials_(trials),
      perBlock_(perBlock),
      count_(static_cast<size_t>((trials + perBlock - 1) / perBlock)) {}

TTrialBlock TTrialBlocks::operator[](size_t block) const {
  const int64_t first = static_cast<int64_t>(block) * perBlock_;
  // Block must be below Count(). For 10 trials by 3, block 3 starts at 9 and gets min(3, 1) = 1
  // trial.
  return {first, std::min(perBlock_, trials_ - first)};
}

int64_t TrialsPerBlock(int64_t trials, unsigned jobs, int64_t bytesPerTrial) {
  if (jobs <= 1) return 1;
  const int64_t blocks = kBlocksPerJob * static_cast<int64_t>(jobs);
  // Rounded up: 1000 trials on 8 workers give 1063 / 64 = 16.
  const int64_t even = (trials + blocks - 1) / blocks;
  const int64_t fitting = kBlockBytes / std::max<int64_t>(1, bytesPerTrial);
  // A trial larger than kBlockBytes makes `fitting` 0, hence the lower bound.
  return std::max<int64_t>(1, std::min(even, fitting));
}
