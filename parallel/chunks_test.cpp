/*
 * Checks how ForEachChunk cuts a total into chunks and how it stops. One test collects the chunk
 * lengths and the reported samples, the other asks for a stop from inside the work, first through
 * the run's token and then through the process-wide flag.
 */
#include "parallel/chunks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Chunks, ChunksAddUpToTheTotalAndReportTheirSamples) {
  struct TCase {
    int64_t total;
    size_t chunks;
  };
  // The totals sit on the edges of the 65536 chunk length. 2^31 - 1 is 32767 full chunks and one
  // of 65535, hence 32768.
  constexpr TCase kCases[] = {{0, 0}, {1, 1}, {65536, 1}, {65537, 2}, {2147483647, 32768}};
  for (const TCase& c : kCases) {
    TProgressCounter progress;
    std::vector<int32_t> lengths;
    ForEachChunk(c.total, std::stop_token(), &progress, [&](int32_t n) { lengths.push_back(n); });
    ASSERT_EQ(lengths.size(), c.chunks) << c.total;
    int64_t sum = 0;
    for (const int32_t n : lengths) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, kChunkLength);
      sum += n;
    }
    EXPECT_EQ(sum, c.total);
    EXPECT_EQ(progress.Samples(), static_cast<uint64_t>(c.total));
  }
}

TEST(Chunks, AStopOfTheRunOrOfTheProcessEndsTheLoopBeforeTheNextChunk) {
  // The interrupt flag belongs to the process, so it is cleared before the test and again at the
  // end, lest it stop other tests.
  ClearInterrupt();
  std::stop_source run;
  int calls = 0;
  auto work = [&](int32_t) {
    if (++calls == 2) run.request_stop();
  };
  // 2^20 samples would be 16 chunks. The call that asks for the stop still finishes; the check
  // before the next chunk throws, so the count stays at 2.
  EXPECT_THROW(ForEachChunk(1 << 20, run.get_token(), nullptr, work), EInterrupted);
  EXPECT_EQ(calls, 2);

  calls = 0;
  auto interrupting = [&](int32_t) {
    if (++calls == 3) RequestInterrupt();
  };
  EXPECT_THROW(ForEachChunk(1 << 20, std::stop_token(), nullptr, interrupting), EInterrupted);
  EXPECT_EQ(calls, 3);
  ClearInterrupt();
}

}  // namespace
