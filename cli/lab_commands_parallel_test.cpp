// The runner's lab runs on several workers, in slices and merged, and stopped by Ctrl+C, as a
// user starts them.

#include <gtest/gtest.h>
#include <signal.h>

#include "cli/runner_testing.h"
#include "lab/lab_testing.h"

namespace {

// Takes the base arguments by value, so the caller's list stays unchanged and can be extended
// differently for each run.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Compares every run with the output of a single worker, byte for byte, so neither the order in
// which workers finish nor the progress line may show on standard output.
TEST(CliLabParallel, WorkersAndTheProgressLineLeaveTheOutputAsItIs) {
  const std::vector<std::string> run = {"test", "pairs", "--bins", "6", "--trials", "9",
                                        "--samples", "20000", "platform32@3", "gfsr4@3"};
  for (const char* format : {"text", "json"}) {
    const TRun one = RunCli(With(run, {"--format", format, "--jobs", "1"}));
    ASSERT_EQ(one.status, 0) << one.err;
    // 16 workers are more than the 9 trials, so some have nothing to do.
    for (const char* jobs : {"2", "5", "16"}) {
      const TRun many = RunCli(With(run, {"--format", format, "--jobs", jobs, "--progress"}));
      EXPECT_EQ(many.status, 0);
      EXPECT_EQ(many.out, one.out) << jobs;
      EXPECT_NE(many.err.find("trials"), std::string::npos) << many.err;
    }
  }
}

// 11 trials do not divide by 4, so the slices differ in size and an error at their borders would
// change the merged output.
TEST(CliLabParallel, SlicesMergeToWhatTheSingleRunPrints) {
  const std::vector<std::string> run = {"test", "bins", "--bins", "12", "--trials", "11",
                                        "--samples", "3000", "lcg64@5", "ranlux@2"};
  // The temporary files are held in this vector so that they outlive the loop and can be merged
  // several times.
  std::vector<std::unique_ptr<TTempFile>> parts;
  for (int k = 1; k <= 4; ++k) {
    const TRun part =
        RunCli(With(run, {"--slice", std::to_string(k) + "/4", "--format", "json", "--jobs", "2"}));
    ASSERT_EQ(part.status, 0) << part.err;
    parts.push_back(std::make_unique<TTempFile>("part" + std::to_string(k) + ".json", part.out));
  }
  for (const char* format : {"text", "json", "csv"}) {
    const TRun single = RunCli(With(run, {"--format", format, "--detail"}));
    // The parts go in as 3, 1, 4, 2: merging must not depend on their order on the command line.
    const TRun merged = RunCli({"merge", "--format", format, "--detail", parts[2]->Path(),
                                parts[0]->Path(), parts[3]->Path(), parts[1]->Path()});
    EXPECT_EQ(merged.status, single.status);
    EXPECT_EQ(merged.out, single.out) << format;
    EXPECT_EQ(merged.err, "");
  }
  // Leaving out a slice is a bad argument with status 2, whereas the file that cannot be read
  // below is a failed run with status 1.
  const TRun missing = RunCli({"merge", parts[0]->Path(), parts[1]->Path(), parts[3]->Path()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "error: slice 3 of 4 missing\n");
  const TRun unreadable = RunCli({"merge", parts[0]->Path(), "/nonexistent/part.json"});
  EXPECT_EQ(unreadable.status, 1);
  // Only the start is compared, since the rest of the message is the system's own wording.
  EXPECT_EQ(unreadable.err.rfind("error: cannot read /nonexistent/part.json: ", 0), 0u)
      << unreadable.err;
}

TEST(CliLabParallel, BadSlicesAndJobsAreRefusedWithStatusTwo) {
  // Messages are compared in full. The 3 in brackets comes from --trials, the 100 from the default
  // trial count.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"test", "bins", "--slice", "1/2", "--format", "json", "platform32"},
       "error: --slice needs the seed of every generator (platform32@SEED), so that the parts "
       "belong to one run\n"},
      {{"test", "bins", "--slice", "1/2", "platform32@1"},
       "error: --slice writes a part for merge: add --format json\n"},
      {{"test", "bins", "--trials", "3", "--slice", "2/4", "--format", "json", "lcg64@1"},
       "error: --slice takes K/M with 1 <= K <= M <= the trials (3)\n"},
      {{"test", "bins", "--slice", "0/2", "--format", "json", "lcg64@1"},
       "error: --slice takes K/M with 1 <= K <= M <= the trials (100)\n"},
      {{"test", "bins", "--jobs", "0", "lcg64@1"}, "error: --jobs takes an integer from 1 to 4096\n"},
      {{"merge"}, "error: merge takes the parts of one run: PART...\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(CliLabParallel, CtrlCStopsTheRunWithStatus130AndNothingOnStdout) {
  // Two sources with a million trials of a million samples are far too much to finish, so the
  // process can end only through the signal.
  for (const char* jobs : {"1", "4"}) {
    const TSpawned spawned = SpawnCli({"test", "bins", "--trials", "1000000", "--samples",
                                       "1000000", "--progress", "--jobs", jobs, "platform32@1",
                                       "gfsr4@1"});
    // A pid of 0 or -1 would make kill signal a whole group of processes, the test itself
    // included, so the test stops here.
    ASSERT_GT(spawned.pid, 0);
    WaitUntilWritten(spawned.errPath);  // the progress line shows at once: the run is under way
    ASSERT_EQ(kill(spawned.pid, SIGINT), 0);
    const TRun run = FinishCli(spawned);
    // The shell's convention for a process ended by a signal: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(run.status, 130) << jobs;
    EXPECT_EQ(run.out, "") << jobs;
  }
}

}  // namespace
