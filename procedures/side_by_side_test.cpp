// Runs of the digit and quantile tests on any number of workers leave exactly what the run on
// one leaves: lines, messages, observed results, errors, generator states and shared results.

#include "procedures/side_by_side.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/message_recorder.h"
#include "platform/system_random.h"
#include "procedures/digit_distribution.h"
#include "procedures/page_lines.h"
#include "procedures/quantile_distribution.h"
#include "procedures/shared_results.h"
#include "rng/lcg64.h"

namespace {

struct TRunRecord {
  std::vector<std::string> lines, messages;
  std::vector<Extended> observed;  // per trial: the trial number and its four results
  std::string error;
  uint32_t state32 = 0;
  uint64_t state64 = 0;
  Extended shared[5] = {};  // ResultDF, ResultChiSq, ResultProb, ResultChiSq64, ResultProb64
  bool operator==(const TRunRecord&) const = default;
};

struct TRunCase {
  const char* name;
  int32_t B;  // 0: the digit test
  int32_t N, T;
  TSeeds seeds;
  uint64_t redrawn32, redrawn64;  // values each generator draws again in the run
};

TRunRecord Record(const TRunCase& c, unsigned jobs) {
  TRunRecord record;
  ResultDF = ResultChiSq = ResultProb = ResultChiSq64 = ResultProb64 = 0;
  TMessageRecorder messages;
  TPageLines page;
  const TTrialObserver observer = [&record](const TTrialResults& r) {
    record.observed.insert(record.observed.end(), {static_cast<Extended>(r.trial), r.chiSq32,
                                                   r.prob32, r.chiSq64, r.prob64});
  };
  try {
    if (c.B == 0)
      DigitsTest(c.N, c.T, c.seeds, page.Sink(), observer, TRunOptions{jobs, nullptr});
    else
      QuantilesTest(c.B, c.N, c.T, c.seeds, page.Sink(), observer, TRunOptions{jobs, nullptr});
  } catch (const std::exception& error) {
    record.error = error.what();
  }
  record.lines = page.lines;
  record.messages = messages.texts;
  record.state32 = RandSeed;
  record.state64 = Lcg64State;
  const Extended shared[5] = {ResultDF, ResultChiSq, ResultProb, ResultChiSq64, ResultProb64};
  std::copy(shared, shared + 5, record.shared);
  return record;
}

// Seeds whose generators give the top slice's largest value at draw `position` (counted from
// 0): the states 2^32 - 1 and 2^64 - 1 after position + 1 steps.
TSeeds TopSliceAt(uint64_t position) {
  return {JumpRandSeed(0xFFFFFFFFu, (uint64_t{1} << 32) - (position + 1)),
          Lcg64Jump(~uint64_t{0}, 0 - (position + 1))};
}

const TRunCase kCases[] = {
    {"digits", 0, 1000, 13, {12345u, 678910u}, 0, 0},
    {"digits, tiny trials", 0, 10, 25, {1u, 2u}, 0, 0},
    {"quantiles, top slice in trial 2", 10, 997, 13, TopSliceAt(1500), 1, 1},
    {"quantiles, top slice first", 3, 50, 23, TopSliceAt(0), 1, 1},
    {"quantiles, top slice ends trial 6", 100, 2000, 11, TopSliceAt(6 * 2000 - 1), 1, 1},
    // (2^63 - 1) mod 7 = 0: the 64-bit side has no top slice.
    {"quantiles, top slice in the last trial", 7, 300, 17, TopSliceAt(16 * 300 + 5), 1, 0},
    {"quantiles, fewer samples than bins", 10, 5, 3, {424242u, 1u}, 0, 0},
    {"digits, fewer than ten samples", 0, 5, 4, {7u, 8u}, 0, 0},
};

TEST(SideBySide, EveryNumberOfJobsLeavesWhatTheRunOnOneLeaves) {
  for (const TRunCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const TRunRecord serial = Record(c, 1);
    ASSERT_FALSE(serial.lines.empty() && serial.error.empty());
    if (serial.error.empty()) {
      // The fixture draws again where it should: the generators end that many values on.
      const uint64_t drawn = static_cast<uint64_t>(c.T) * static_cast<uint64_t>(c.N);
      EXPECT_EQ(serial.state32, JumpRandSeed(*c.seeds.seed32, drawn + c.redrawn32));
      EXPECT_EQ(serial.state64, Lcg64Jump(*c.seeds.seed64, drawn + c.redrawn64));
    }
    for (unsigned jobs = 2; jobs <= static_cast<unsigned>(c.T) + 3; ++jobs)
      EXPECT_TRUE(Record(c, jobs) == serial) << "jobs " << jobs;
  }
}

}  // namespace
