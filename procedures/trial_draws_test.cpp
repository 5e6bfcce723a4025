#include "procedures/trial_draws.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/system_random.h"
#include "rng/lcg64.h"

namespace {

constexpr int32_t kBins = 8;

// A sampler that draws values again often, so that nearly every block a worker starts before
// the blocks ahead of it are known begins early and needs mending: the 32-bit side counts the
// platform generator's value below 9 and draws again on 8, the 64-bit side counts
// Lcg64Range(12) and draws again on 8 ... 11.
void SampleOften(int32_t N, TDrawPlace& place, uint32_t* counts32, uint32_t* counts64) {
  for (int32_t i = 0; i < N; ++i) {
    uint32_t v;
    while ((v = RandomBelowFrom(place.state32, 9)) == 8) place.redrawn32.push_back(place.drawn32++);
    ++place.drawn32;
    ++counts32[v];
    uint64_t w;
    while ((w = Lcg64RangeFrom(place.state64, 12)) >= 8) place.redrawn64.push_back(place.drawn64++);
    ++place.drawn64;
    ++counts64[w];
  }
}

struct TTrial {
  std::vector<uint32_t> counts32, counts64;
  uint32_t state32;
  uint64_t state64;
  bool operator==(const TTrial&) const = default;
};

// The trials as one plain loop draws them, one value after the other.
std::vector<TTrial> SerialTrials(int32_t N, int32_t T, uint32_t s32, uint64_t s64) {
  std::vector<TTrial> trials;
  for (int32_t t = 0; t < T; ++t) {
    TTrial trial{std::vector<uint32_t>(kBins), std::vector<uint32_t>(kBins), 0, 0};
    for (int32_t i = 0; i < N; ++i) {
      uint32_t v;
      do v = RandomBelowFrom(s32, 9);
      while (v == 8);
      ++trial.counts32[v];
      uint64_t w;
      do w = Lcg64RangeFrom(s64, 12);
      while (w >= 8);
      ++trial.counts64[w];
    }
    trial.state32 = s32;
    trial.state64 = s64;
    trials.push_back(trial);
  }
  return trials;
}

std::vector<TTrial> DrawnTrials(int32_t N, int32_t T, uint32_t s32, uint64_t s64, unsigned jobs,
                                TProgressCounter* progress = nullptr) {
  std::vector<TTrial> trials;
  DrawTrials(kBins, N, T, s32, s64, SampleOften, TRunOptions{jobs, progress},
             [&](const TTrialCounts& c) {
               EXPECT_EQ(c.trial, static_cast<int32_t>(trials.size()) + 1);
               trials.push_back({std::vector<uint32_t>(c.counts32, c.counts32 + kBins),
                                 std::vector<uint32_t>(c.counts64, c.counts64 + kBins), c.state32,
                                 c.state64});
             });
  return trials;
}

struct TShape {
  int32_t N, T;
};

// One sample per trial (a block's shift spans many trials), a few, many, more than one chunk.
constexpr TShape kShapes[] = {{1, 40}, {3, 50}, {1000, 37}, {70001, 5}};

TEST(TrialDraws, EveryNumberOfJobsGivesThePlainLoopsTrialsAndStates) {
  for (const TShape& shape : kShapes) {
    const std::vector<TTrial> serial =
        SerialTrials(shape.N, shape.T, 2463534242u, 88172645463325252u);
    for (const unsigned jobs : {1u, 2u, 3u, 8u, static_cast<unsigned>(shape.T) + 3}) {
      TProgressCounter progress;
      EXPECT_EQ(DrawnTrials(shape.N, shape.T, 2463534242u, 88172645463325252u, jobs, &progress),
                serial)
          << "N " << shape.N << " T " << shape.T << " jobs " << jobs;
      EXPECT_EQ(progress.Trials(), static_cast<uint64_t>(shape.T));
      EXPECT_EQ(progress.Samples(), static_cast<uint64_t>(shape.T) * shape.N);
    }
  }
}

TEST(TrialDraws, AnExceptionFromTheConsumerEndsTheRunAtItsTrial) {
  for (const unsigned jobs : {1u, 6u}) {
    int32_t last = 0;
    EXPECT_THROW(DrawTrials(kBins, 500, 100, 1u, 2u, SampleOften, TRunOptions{jobs, nullptr},
                            [&](const TTrialCounts& c) {
                              last = c.trial;
                              if (c.trial == 17) throw std::runtime_error("trial 17");
                            }),
                 std::runtime_error);
    EXPECT_EQ(last, 17) << jobs;
  }
}

}  // namespace
