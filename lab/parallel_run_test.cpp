// Runs on several workers, slices of runs and their merge: every result equals the run on one
// thread in one piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "lab/generators.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "lab/merge.h"
#include "lab/streams.h"

namespace {

// A source as a test names it: a generator NAME@SEED, or a binary file of 32-bit words.
std::unique_ptr<TValueSource> Open(const std::string& name) {
  // The '@' is the only sign looked at, so a path that contains one would be taken for a
  // generator.
  const size_t at = name.find('@');
  if (at == std::string::npos) return OpenBinaryStream(name, 32);
  return OpenGenerator(name.substr(0, at), std::stoull(name.substr(at + 1)));
}

// Opens its sources anew on each call, so that no run starts where another stopped reading. owned
// keeps them alive while RunLab works with the bare pointers. The control is copied because jobs
// is set on top of the caller's cancel flag and progress callback.
TLabRun RunWith(const TLabParams& params, const std::vector<std::string>& names, unsigned jobs,
            const TLabControl& given = {}) {
  std::vector<std::unique_ptr<TValueSource>> owned;
  std::vector<TValueSource*> sources;
  for (const std::string& name : names) {
    owned.push_back(Open(name));
    sources.push_back(owned.back().get());
  }
  TLabControl control = given;
  control.jobs = jobs;
  return RunLab(params, sources, control);
}

// The assertion on the sizes leaves this function before the loop could index past b.sources.
// Statistics and probabilities are compared for equality, without tolerance: the number of workers
// may not change even the last digit. The JSON comparison at the end takes in whatever else
// LabJson writes.
void ExpectSameRun(const TLabRun& a, const TLabRun& b, const std::string& what) {
  ASSERT_EQ(a.sources.size(), b.sources.size()) << what;
  EXPECT_EQ(a.trialsDone, b.trialsDone) << what;
  for (size_t s = 0; s < a.sources.size(); ++s) {
    EXPECT_EQ(a.sources[s].chiSquare, b.sources[s].chiSquare) << what << " source " << s;
    EXPECT_EQ(a.sources[s].pValue, b.sources[s].pValue) << what << " source " << s;
    EXPECT_EQ(a.sources[s].lastCounts, b.sources[s].lastCounts) << what << " source " << s;
  }
  EXPECT_EQ(LabJson(a), LabJson(b)) << what;
}

// googletest builds a new fixture for each TEST_F, so the file is written and removed once per
// test. Its size is 4 bytes times 3 values times 7 trials times 30001 triples, and the 3 extra
// bytes leave an unfinished word at the end.
class ParallelRun : public ::testing::Test {
 protected:
  // 32-bit words enough for the largest run below.
  TTempFile file_{"words.bin", FixedBytes(4 * 3 * 7 * 30001 + 3, 99)};
};

TEST_F(ParallelRun, EveryNumberOfWorkersGivesTheRunOnOneThread) {
  struct TCase {
    TLabParams params;
    std::vector<std::string> sources;
  };
  const std::string file = file_.Path();
  const TCase cases[] = {
      // jumping generators side by side, T not a multiple of the workers
      {Params(TLabView::Bins, 10, 7, 30001), {"platform32@5", "lcg64@77"}},
      {Params(TLabView::Pairs, 8, 7, 20000), {"pcg32@3", "std_minstd_rand@12"}},
      {Params(TLabView::Triples, 5, 7, 9000), {"pcg64@1", "lcg64@2"}},
      // generators read in order, alone and beside one that jumps
      {Params(TLabView::Bins, 13, 7, 20000), {"gfsr4@9", "std_mt19937_64@4"}},
      {Params(TLabView::Pairs, 6, 5, 10000), {"taus2@1", "platform32@8"}},
      // the bytes view of generators, whole and split words
      {Params(TLabView::Bytes, 0, 6, 12347), {"lcg64@5", "ranlxd2@3"}},
      // a regular file opened anew by each worker
      {Params(TLabView::Bins, 7, 7, 30001), {file, "platform32@1"}},
      {Params(TLabView::Triples, 4, 7, 30001), {file}},
      {Params(TLabView::Bytes, 0, 7, 33333), {file}},
  };
  for (const TCase& c : cases) {
    const TLabRun serial = RunWith(c.params, c.sources, 1);
    // The last entry asks for more workers than there are trials, 9 for a run of 7, so some have
    // no whole trial of their own.
    for (const unsigned jobs : {2u, 3u, 4u, c.params.trials + 2}) {
      const TLabRun parallel = RunWith(c.params, c.sources, jobs);
      ExpectSameRun(serial, parallel,
                    std::string(ViewName(c.params.view)) + " " + c.sources[0] + " jobs " +
                        std::to_string(jobs));
    }
  }
}

TEST_F(ParallelRun, LongTrialsCutIntoPartsGiveTheRunOnOneThread) {
  // The first run is a single trial of 3 << 20 = 3145728 bytes, which several workers can share
  // only if the trial itself is divided. The file holds exactly that many bytes, so the run reads
  // it to its very end. The 700001 samples of the second run divide evenly by none of the worker
  // counts.
  TTempFile big("big.bin", FixedBytes(3 << 20, 7));
  for (const auto& [params, sources] :
       std::vector<std::pair<TLabParams, std::vector<std::string>>>{
           {Params(TLabView::Bytes, 0, 1, 3 << 20), {big.Path()}},
           {Params(TLabView::Bins, 256, 2, 700001), {"platform32@3", "gfsr4@3"}},
           {Params(TLabView::Pairs, 16, 3, 600000), {"pcg64@11"}}}) {
    const TLabRun serial = RunWith(params, sources, 1);
    for (const unsigned jobs : {2u, 5u, 8u})
      ExpectSameRun(serial, RunWith(params, sources, jobs),
                    sources[0] + " jobs " + std::to_string(jobs));
  }
}

TEST(SourcesOpenedAhead, GiveTheValuesTheyWouldReachByReading) {
  TTempFile file("ahead.bin", FixedBytes(4096, 5));
  // A fixed seed makes the test try the same positions each time.
  std::mt19937_64 random(2024);
  for (const std::string& name : std::vector<std::string>{"platform32@7", "lcg64@9", "pcg32@1",
                                                          "pcg64@2", "std_minstd_rand@3",
                                                          file.Path()}) {
    const std::unique_ptr<TValueSource> source = Open(name);
    // Null would mean that the source cannot be opened ahead; asserting here lets the loop below
    // use the result directly.
    ASSERT_NE(source->OpenAtValue(0), nullptr) << name;
    // Enough for the furthest read: k is at most 799, and 100 values from there end at index 898.
    // The file has 4096 / 4 = 1024 words, so it can fill this too.
    std::vector<uint64_t> stream(900);
    // The reference values come from a second object, so that source itself stays unread while
    // others are opened from it.
    ASSERT_EQ(Open(name)->Fill(stream.data(), stream.size()), stream.size());
    for (int i = 0; i < 20; ++i) {
      const uint64_t k = random() % 800;
      std::vector<uint64_t> ahead(100);
      source->OpenAtValue(k)->Fill(ahead.data(), ahead.size());
      EXPECT_TRUE(std::equal(ahead.begin(), ahead.end(), stream.begin() + static_cast<long>(k)))
          << name << " at " << k;
      // Bytes, of sources of whole bytes: the values' little-endian bytes from any byte on.
      const uint64_t width = static_cast<uint64_t>(source->Range().WholeBits() / 8);
      const uint64_t byte = random() % 2400;
      const std::unique_ptr<TValueSource> at = source->OpenAtByte(byte);
      // A width of 0 means that the values are not made of whole bytes, and then OpenAtByte must
      // answer with null.
      if (width == 0) {
        EXPECT_EQ(at, nullptr) << name;
        continue;
      }
      const uint8_t* data = nullptr;
      ASSERT_GT(at->NextBytes(data, 1), 0u);
      // Byte 10 of a source of 4-byte values lies in value 10 / 4 = 2, shifted right by 8 * (10 %
      // 4) = 16 bits: its third byte from the low end.
      EXPECT_EQ(*data, static_cast<uint8_t>(stream[byte / width] >> (8 * (byte % width))))
          << name << " at byte " << byte;
    }
  }
  // Generators that are read only in order must say so with null rather than return a source at
  // the wrong place.
  for (const char* name : {"gfsr4@1", "std_mt19937_64@1", "mt19937@5"})
    EXPECT_EQ(Open(name)->OpenAtValue(10), nullptr) << name;
}

TEST_F(ParallelRun, ShortInputEndsTheRunWithTheMessageOfTheRunInOrder) {
  // The file holds 25000 whole words and half of another, and the half must not be counted. Each
  // trial takes 5000 pairs, 10000 values, so the input ends in the middle of the third of 8
  // trials, which need 80000 in all.
  TTempFile shortFile("short.bin", FixedBytes(4 * 25000 + 2, 3));
  for (const unsigned jobs : {1u, 2u, 6u}) {
    // The short file stands alone, second and first, and the message must name it each time; file_
    // is long enough for this run.
    for (const auto& sources : std::vector<std::vector<std::string>>{
             {shortFile.Path()}, {"platform32@1", shortFile.Path()}, {shortFile.Path(), file_.Path()}}) {
      try {
        RunWith(Params(TLabView::Pairs, 4, 8, 5000), sources, jobs);
        ADD_FAILURE() << "no error with " << jobs << " jobs";
      } catch (const TLabRunError& error) {
        // Workers on different trials may all find the input too short, yet the text may not
        // depend on which of them did, or on their number.
        EXPECT_EQ(std::string(error.what()),
                  shortFile.Path() + ": input ended after 25000 values; 8 trials of 5000 pairs "
                                     "need 80000")
            << jobs;
      }
    }
  }
}

TEST(ParallelRunCancel, StopsWithTheTrialsDoneAndTheirResults) {
  const TLabParams params = Params(TLabView::Bins, 10, 200, 20000);
  // The uncancelled run is the yardstick: whatever a cancelled run returns must be its beginning.
  const TLabRun whole = RunWith(params, {"platform32@4", "gfsr4@4"}, 1);
  for (const unsigned jobs : {1u, 4u}) {
    std::atomic<bool> cancel{false};
    TLabControl control;
    control.cancel = &cancel;
    // Cancelling from the progress callback stops the run after a known amount of work instead of
    // after a time, which would vary by machine.
    control.progress = [&cancel](uint32_t done, uint32_t) {
      if (done >= 30) cancel = true;
    };
    const TLabRun run = RunWith(params, {"platform32@4", "gfsr4@4"}, jobs, control);
    EXPECT_TRUE(run.cancelled) << jobs;
    // 30 is only a lower bound, as trials under way when the flag is set may still be counted.
    // Staying below 200 shows that the flag had an effect.
    EXPECT_GE(run.trialsDone, 30u);
    EXPECT_LT(run.trialsDone, 200u);
    for (size_t s = 0; s < 2; ++s) {
      // Asserted before the comparison: the probabilities must be as many as the trials counted as
      // done, and fewer than the 200 of the whole run, so equal stays inside both lists.
      ASSERT_EQ(run.sources[s].pValue.size(), run.trialsDone);
      EXPECT_TRUE(std::equal(run.sources[s].pValue.begin(), run.sources[s].pValue.end(),
                             whole.sources[s].pValue.begin()));
    }
  }
}

// Returns the parts in the order of their indexes, so that element 1 is slice 2; the refusal cases
// below rely on it. Each slice opens its own sources through RunWith, as separate machines would.
std::vector<TLabPart> Slices(const TLabParams& params, const std::vector<std::string>& sources,
                             uint32_t M, unsigned jobs) {
  std::vector<TLabPart> parts;
  for (uint32_t k = 1; k <= M; ++k) {
    TLabParams slice = params;
    slice.slice = TLabSlice{k, M};
    TLabRun run = RunWith(slice, sources, jobs);
    parts.push_back({"part" + std::to_string(k), LabJson(run)});
  }
  return parts;
}

std::vector<std::string> TextLines(const TLabRun& run) {
  std::vector<std::string> lines;
  WriteLabText(run, true, [&lines](const std::string& line) { lines.push_back(line); });
  return lines;
}

TEST_F(ParallelRun, SlicesMergedInAnyOrderGiveTheWholeRun) {
  struct TCase {
    TLabParams params;
    std::vector<std::string> sources;
    uint32_t M;
  };
  // The divisions differ: 10 trials into 3 slices and 5 into 2 do not come out even, while 7 into
  // 7 leaves one trial in each.
  const TCase cases[] = {
      {Params(TLabView::Bins, 10, 10, 5000), {"platform32@5", "gfsr4@9"}, 3},
      {Params(TLabView::Triples, 4, 7, 30001), {file_.Path()}, 7},
      {Params(TLabView::Bytes, 0, 5, 1001), {"lcg64@1", file_.Path()}, 2},
  };
  for (const TCase& c : cases) {
    const TLabRun whole = RunWith(c.params, c.sources, 1);
    // The slices run on 3 workers and the whole on one, so slicing and parallel work are tested
    // together.
    std::vector<TLabPart> parts = Slices(c.params, c.sources, c.M, 3);
    // Seeded with M, so that a failure comes back with the same orders.
    std::mt19937 shuffle(c.M);
    for (int order = 0; order < 3; ++order) {
      std::shuffle(parts.begin(), parts.end(), shuffle);
      const TLabRun merged = MergeLabParts(parts);
      // Equal JSON also means that the merged run no longer shows that it was sliced.
      EXPECT_EQ(LabJson(merged), LabJson(whole)) << c.sources[0];
      EXPECT_EQ(TextLines(merged), TextLines(whole)) << c.sources[0];
    }
  }
}

TEST(MergeLabParts, RefusesPartsThatDoNotMakeOneRun) {
  const TLabParams params = Params(TLabView::Bins, 10, 9, 2000);
  const std::vector<TLabPart> parts = Slices(params, {"platform32@5"}, 3, 1);
  TLabParams otherSamples = params;
  otherSamples.samples = 2001;
  TLabParams otherBins = params;
  otherBins.bins = 11;
  // Element 1 is slice 2 of a run that differs in one respect. Put between slices 1 and 3 of the
  // true run it fills the gap, so the difference is all that can be refused.
  const TLabPart samples2 = Slices(otherSamples, {"platform32@5"}, 3, 1)[1];
  const TLabPart bins2 = Slices(otherBins, {"platform32@5"}, 3, 1)[1];
  const TLabPart seed2 = Slices(params, {"platform32@6"}, 3, 1)[1];
  const TLabPart of4 = Slices(params, {"platform32@5"}, 4, 1)[1];
  TLabRun whole = RunWith(params, {"platform32@5"}, 1);
  // A run in one piece, whose JSON has no slice for the merge to read.
  const TLabPart notSliced{"whole.json", LabJson(whole)};
  struct TCase {
    std::vector<TLabPart> parts;
    std::string message;
  };
  const TCase cases[] = {
      {{parts[0], parts[2]}, "slice 2 of 3 missing"},
      {{parts[0]}, "slices 2, 3 of 3 missing"},
      {{parts[0], parts[1], parts[1], parts[2]}, "slice 2 of 3 is given twice: part2, part2"},
      {{parts[0], samples2, parts[2]}, "part2 and part1 are parts of different runs: their samples differ (2001, 2000)"},
      {{parts[0], bins2, parts[2]}, "part2 and part1 are parts of different runs: their bins differ (11, 10)"},
      {{parts[0], seed2, parts[2]}, "part2 and part1 are parts of different runs: their sources differ (platform32@6, platform32@5)"},
      {{parts[0], of4}, "part2 and part1 are parts of different runs: their numbers of slices differ (4, 3)"},
      {{notSliced}, "whole.json has no \"slice.trials\": not a part of a sliced run"},
      {{{"junk.json", "{not json"}}, "junk.json is not JSON"},
  };
  for (const TCase& c : cases) {
    try {
      MergeLabParts(c.parts);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const TLabArgumentError& error) {
      // The expected text need only occur in the message, which may go on after it, as the one for
      // junk.json does.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
