/*
 * Runs RunBlocksInOrder over several mixes of block count, workers and slots and checks what its
 * caller can observe: which blocks were made, in what order they were consumed and where an error
 * comes out. The producers sleep for uneven times, so that blocks finish out of order and the
 * ordering is really put to work. Counters that producers and the caller both touch are atomic;
 * what only consume touches can be plain. The stop request is cleared around each run that makes
 * one, so that none carries over.
 */
#include "parallel/ordered_blocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/interrupt.h"

namespace {

struct TShape {
  size_t count;
  unsigned jobs;
  size_t ahead;
};

// Among the shapes are no blocks at all, a single block, one job (the caller does everything),
// fewer slots than workers (100, 8, 4) and fewer blocks than workers (5, 16, 8).
constexpr TShape kShapes[] = {{0, 4, 2},   {1, 4, 2},  {10, 1, 1},  {37, 3, 2},
                              {100, 8, 4}, {5, 16, 8}, {64, 15, 60}};

// Blocks finish out of order: later ones are often quicker.
void Dawdle(size_t block) {
  // Block 8 sleeps 296 microseconds and block 9 only 33 (333 % 300), so block 9 tends to be ready
  // first.
  std::this_thread::sleep_for(std::chrono::microseconds((block * 37) % 300));
}

TEST(OrderedBlocks, EveryBlockIsMadeOnceAndConsumedInOrderFromItsSlot) {
  for (const TShape& shape : kShapes) {
    SCOPED_TRACE("count " + std::to_string(shape.count) + " jobs " + std::to_string(shape.jobs));
    // Plain values without a lock: the run itself must finish making a block before it is
    // consumed, and must not reuse its slot until then.
    std::vector<size_t> slots(shape.ahead);
    // Atomics can be neither copied nor moved, so the vector gets its full size here and never
    // grows.
    std::vector<std::atomic<int>> made(shape.count);
    std::atomic<size_t> consumed{0};
    std::atomic<bool> tooFarAhead{false};
    std::vector<size_t> order;
    RunBlocksInOrder(
        shape.count, shape.jobs, shape.ahead,
        [&](size_t block, const std::stop_token&) {
          // With 2 slots and 5 blocks consumed, blocks 5 and 6 may be in the making; block 7 would
          // overwrite the slot of block 5.
          if (block >= consumed.load() + shape.ahead) tooFarAhead = true;
          ++made[block];
          Dawdle(block);
          // The value is never 0, so a slot that was not written cannot pass for block 0.
          slots[block % shape.ahead] = block * 7 + 1;
        },
        [&](size_t block) {
          EXPECT_EQ(slots[block % shape.ahead], block * 7 + 1) << block;
          order.push_back(block);
          // Counted last, so that the slot just read still counts as taken while it is checked.
          ++consumed;
        });
    std::vector<size_t> expected(shape.count);
    for (size_t b = 0; b < shape.count; ++b) expected[b] = b;
    EXPECT_EQ(order, expected);
    for (size_t b = 0; b < shape.count; ++b) EXPECT_EQ(made[b].load(), 1) << b;
    EXPECT_FALSE(tooFarAhead);
  }
}

struct TFailure {
  unsigned jobs;
  bool inProduce;   // else in consume
  size_t block;     // the block that fails
  size_t consumed;  // blocks consumed before the failure comes out
};

// A failure in consuming block 4 leaves a count of 5, as consume counts before it throws; a
// failure in making block 4 leaves 4, for blocks 0 to 3. The counts are the same for one job and
// for six.
constexpr TFailure kFailures[] = {{1, false, 4, 5}, {6, false, 4, 5}, {1, true, 4, 4},
                                  {6, true, 4, 4},  {6, true, 0, 0},  {6, false, 0, 1}};

TEST(OrderedBlocks, AFailureComesOutWhereTheSerialRunMeetsIt) {
  for (const TFailure& f : kFailures) {
    std::atomic<size_t> consumed{0};
    EXPECT_THROW(RunBlocksInOrder(
                     50, f.jobs, 4,
                     [&](size_t block, const std::stop_token&) {
                       Dawdle(block);
                       if (f.inProduce && block == f.block) throw std::runtime_error("made");
                     },
                     [&](size_t block) {
                       ++consumed;
                       if (!f.inProduce && block == f.block) throw std::runtime_error("taken");
                     }),
                 std::runtime_error);
    EXPECT_EQ(consumed.load(), f.consumed) << f.jobs << " " << f.inProduce;
  }
}

TEST(OrderedBlocks, AStopRequestEndsTheRunAtTheNextBlock) {
  for (const unsigned jobs : {1u, 4u}) {
    ClearInterrupt();
    size_t consumed = 0;
    EXPECT_THROW(RunBlocksInOrder(
                     40, jobs, 4, [](size_t block, const std::stop_token&) { Dawdle(block); },
                     [&](size_t block) {
                       ++consumed;
                       // Consuming block 3 brings the count to 4; block 4 must not be consumed
                       // after that, even if a worker has already made it.
                       if (block == 3) RequestInterrupt();
                     }),
                 EInterrupted);
    EXPECT_EQ(consumed, 4u) << jobs;
  }
  ClearInterrupt();
}

// A worker in a block that would never end gives it up when the run ends early; without the
// stop request the call would never return.
TEST(OrderedBlocks, WorkersGiveUpTheirBlocksWhenTheRunEnds) {
  // Block 0 skips the loop and is consumed, which throws; the blocks after it spin until their
  // stop token is set.
  EXPECT_THROW(RunBlocksInOrder(
                   8, 4, 4,
                   [](size_t block, const std::stop_token& stop) {
                     while (block > 0 && !stop.stop_requested()) std::this_thread::yield();
                   },
                   [](size_t) { throw std::runtime_error("first block"); }),
               std::runtime_error);
}

}  // namespace
