#include "parallel/trial_blocks.h"

#include <gtest/gtest.h>

namespace {

struct TCutCase {
  int64_t trials, perBlock;
  size_t blocks;
  int64_t lastCount;
};

constexpr TCutCase kCuts[] = {{1, 1, 1, 1},      {10, 3, 4, 1},  {12, 3, 4, 3},
                              {1000, 16, 63, 8}, {7, 100, 1, 7}, {1000000, 3, 333334, 1}};

TEST(TrialBlocks, BlocksFollowEachOtherAndCoverEveryTrialOnce) {
  for (const TCutCase& c : kCuts) {
    const TTrialBlocks blocks(c.trials, c.perBlock);
    ASSERT_EQ(blocks.Count(), c.blocks) << c.trials << "/" << c.perBlock;
    int64_t next = 0;
    for (size_t b = 0; b < blocks.Count(); ++b) {
      ASSERT_EQ(blocks[b].first, next);
      ASSERT_GE(blocks[b].count, 1);
      next += blocks[b].count;
    }
    EXPECT_EQ(next, c.trials);
    EXPECT_EQ(blocks[blocks.Count() - 1].count, c.lastCount);
  }
}

struct TLengthCase {
  int64_t trials;
  unsigned jobs;
  int64_t bytesPerTrial, perBlock;
};

constexpr TLengthCase kLengths[] = {
    {1000, 8, 80, 16},        // eight blocks per worker
    {1000, 15, 80, 9},        //
    {10, 16, 80, 1},          // fewer trials than blocks wanted
    {1000000, 15, 80016, 3},  // large bins: 256 KiB of counts per block at most
    {5, 2, 1 << 30, 1},       // never below one trial
    {1000, 1, 80, 1},         // one worker takes up each trial as it is drawn
};

TEST(TrialBlocks, BlockLengthSpreadsTheLoadAndBoundsTheMemory) {
  for (const TLengthCase& c : kLengths)
    EXPECT_EQ(TrialsPerBlock(c.trials, c.jobs, c.bytesPerTrial), c.perBlock)
        << c.trials << " " << c.jobs << " " << c.bytesPerTrial;
}

}  // namespace
