// Whole runs: the defects the second level must catch, the generators it must pass, and how a
// caller follows and stops a run.

#include <gtest/gtest.h>

#include "lab/generators.h"
#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "platform/system_random.h"

namespace {

// Each call opens a fresh generator, so no state carries over from one run to the next, and the
// result is copied out before the run and the generator are gone.
TLabSourceResult RunOne(const TLabParams& params, const std::string& name, uint64_t seed) {
  const auto source = OpenGenerator(name, seed);
  return RunLab(params, {source.get()}).sources.at(0);
}

TEST(LabDetection, RanduFailsTriplesAndPassesBins) {
  // Consecutive triples of RANDU lie on a few parallel planes, so many of the cube's cells get
  // counts far from their share, while single values still spread evenly over 16 bins.
  const TLabSourceResult triples = RunOne(Params(TLabView::Triples, 16, 10, 100000), "randu", 1);
  EXPECT_EQ(triples.verdict, TVerdict::Fail);
  EXPECT_LT(triples.pValue[0], 1e-30L);
  const TLabSourceResult bins = RunOne(Params(TLabView::Bins, 16, 100, 100000), "randu", 1);
  EXPECT_EQ(bins.verdict, TVerdict::Pass);
}

// 32-bit words of a good sequence, every 500th with its top four bits cleared.
class TFlawedStream final : public TValueSource {
 public:
  std::string Name() const override { return "flawed"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return {0, 0xFFFFFFFFu}; }
  size_t Fill(uint64_t* out, size_t count) override {
    // index_ runs on across calls, so which words are altered (499, 999, ...) does not depend on
    // the block sizes the run reads in.
    for (size_t i = 0; i < count; ++i, ++index_) {
      const uint64_t word = SplitMix64(state_) >> 32;
      out[i] = index_ % 500 == 499 ? word & 0x0FFFFFFFu : word;
    }
    return count;
  }

 private:
  uint64_t state_ = 42, index_ = 0;
};

// Bin 0 expects 6250 of a trial's 100000 words. The 200 altered ones all land there, about 187
// more than chance would send, which adds only about 6 to a chi-square whose mean is 15. One trial
// may not show that; 300 together do.
TEST(LabDetection, AWordInFiveHundredWithItsTopBitsClearedFailsBins) {
  TFlawedStream stream;
  const TLabRun run = RunLab(Params(TLabView::Bins, 16, 300, 100000), {&stream});
  const TLabSourceResult& result = run.sources[0];
  EXPECT_EQ(result.verdict, TVerdict::Fail);
  EXPECT_GT(result.meanPValue, 0.2L);  // the mean alone hides it
  EXPECT_LT(result.ks->pValue, 1e-4L);
}

// The last decimal digit of the platform's 32-bit LCG, as a text stream 0..9 would give it.
class TLastDigitStream final : public TValueSource {
 public:
  std::string Name() const override { return "last digits"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return {0, 9}; }
  size_t Fill(uint64_t* out, size_t count) override {
    for (size_t i = 0; i < count; ++i) out[i] = AdvanceRandSeed(state_) % 10;
    return count;
  }

 private:
  uint32_t state_ = 1;
};

TEST(LabDetection, TheLastDigitOfALcgHasAnOrdinaryMeanButFailsTheSecondLevel) {
  TLastDigitStream stream;
  // Ten bins over 0..9 give each digit its own cell, expecting 1000 of the 10000 samples. The mean
  // probability stays near one half, so only the distribution of the 1000 probabilities can give
  // the source away.
  const TLabSourceResult result =
      RunLab(Params(TLabView::Bins, 10, 1000, 10000), {&stream}).sources[0];
  EXPECT_GT(result.meanPValue, 0.4L);
  EXPECT_LT(result.meanPValue, 0.6L);
  EXPECT_LT(result.ks->pValue, 1e-9L);
  EXPECT_EQ(result.verdict, TVerdict::Fail);
}

TEST(LabDetection, GoodGeneratorsPass) {
  const char* names[] = {"mt19937", "taus2", "ranlxd2", "std_mt19937_64", "pcg32", "pcg64"};
  for (const char* name : names)
    for (TLabView view : {TLabView::Bins, TLabView::Triples, TLabView::Bytes}) {
      // The fixed seed makes each outcome repeatable. The bytes view uses 256 bins whatever B is
      // passed.
      const TLabSourceResult result = RunOne(Params(view, 16, 20, 50000), name, 12345);
      EXPECT_EQ(result.verdict, TVerdict::Pass) << name << " " << ViewName(view);
    }
}

TEST(LabRun, TwoSourcesSideBySideEachWithItsOwnState) {
  const auto a = OpenGenerator("mt19937", 7), b = OpenGenerator("mt19937", 7);
  const auto alone = OpenGenerator("mt19937", 7);
  const TLabParams params = Params(TLabView::Pairs, 6, 4, 3000);
  const TLabRun both = RunLab(params, {a.get(), b.get()});
  const TLabRun one = RunLab(params, {alone.get()});
  ASSERT_EQ(both.sources.size(), 2u);
  // Exact equality is meant: if the two sources shared state or took each other's values, the
  // counts would differ from those of the run alone.
  EXPECT_EQ(both.sources[0].chiSquare, one.sources[0].chiSquare);
  EXPECT_EQ(both.sources[1].chiSquare, one.sources[0].chiSquare);
  EXPECT_EQ(both.sources[1].lastCounts, one.sources[0].lastCounts);
}

TEST(LabRun, ReportsProgressAndStopsWhenCancelled) {
  std::atomic<bool> cancel{false};
  std::vector<uint32_t> seen;
  TLabControl control;
  control.cancel = &cancel;
  control.progress = [&](uint32_t done, uint32_t total) {
    seen.push_back(done);
    EXPECT_EQ(total, 10u);
    // The flag is raised after the third trial and seen before the fourth, so three trials are
    // kept, enough for a second level. With jobs left at 1, this runs on the caller's thread and
    // seen needs no lock.
    if (done == 3) cancel = true;
  };
  const auto source = OpenGenerator("pcg32", 1);
  const TLabRun run = RunLab(Params(TLabView::Bins, 10, 10, 1000), {source.get()}, control);
  EXPECT_TRUE(run.cancelled);
  EXPECT_EQ(run.trialsDone, 3u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(run.sources[0].pValue.size(), 3u);
  EXPECT_TRUE(run.sources[0].ks.has_value());

  // Raised before the run: the first long trial stops within its first blocks.
  const TLabRun stopped = RunLab(Params(TLabView::Bins, 10, 2, 100000000), {source.get()}, control);
  // cancel is still true from the first run. The trial cut short leaves no probability and reports
  // no progress; a call would also fail the callback's check, since the total here is 2, not 10.
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.trialsDone, 0u);
  EXPECT_TRUE(stopped.sources[0].pValue.empty());
}

// One trial fails below half the level or above 1 less half the level: the level in all.
TEST(LabRun, OneTrialFailsAtEitherEnd) {
  TLabSourceResult result;
  // Half the level is 0.00005, so the limits are 0.00005 and 0.99995, and the cases sit just
  // inside and just outside each.
  const struct {
    long double p;
    TVerdict verdict;
  } cases[] = {{0.5L, TVerdict::Pass},     {0.00004L, TVerdict::Fail}, {0.99996L, TVerdict::Fail},
               {0.00006L, TVerdict::Pass}, {0.99994L, TVerdict::Pass}};
  for (const auto& c : cases) {
    result.chiSquare = {1};
    result.pValue = {c.p};
    JudgeSource(result, 0.0001L);
    EXPECT_EQ(result.verdict, c.verdict) << static_cast<double>(c.p);
    EXPECT_FALSE(result.ks.has_value());
  }
}

}  // namespace
