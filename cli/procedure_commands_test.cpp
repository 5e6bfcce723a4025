// The runner as a user starts it: the real program, its output streams and exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/runner_testing.h"
#include "platform/system_random.h"
#include "procedures/demo.h"
#include "procedures/dice.h"
#include "procedures/digit_distribution.h"
#include "procedures/page_lines.h"
#include "procedures/quantile_distribution.h"
#include "rng/lcg64.h"

namespace {

// Ends each line with a line end, the last one too, as the runner's output does; no lines give an
// empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The expected lines come from calling the same procedures in this process, so the test checks
// that the runner passes on arguments and lines unchanged, not that the numbers are right.
TEST(CliRun, PrintsExactlyTheProceduresLines) {
  const TSeeds seeds{1234u, 5678u};
  struct TCase {
    std::vector<std::string> args;
    std::function<void(const TLineSink&)> procedure;
  };
  const TCase cases[] = {
      {{"demo"}, [](const TLineSink& s) { ChiSquaredDemo(s); }},
      {{"dice"}, [](const TLineSink& s) { TolvaExample(s); }},
      {{"digits", "--trials", "12", "--samples", "3000", "--seed32", "1234", "--seed64", "5678"},
       [&](const TLineSink& s) { DigitsTest(3000, 12, seeds, s); }},
      {{"quantiles", "--bins", "7", "--trials", "2", "--samples", "500", "--seed32", "1234",
        "--seed64", "5678"},
       [&](const TLineSink& s) { QuantilesTest(7, 500, 2, seeds, s); }},
  };
  for (const TCase& c : cases) {
    TPageLines page;
    c.procedure(page.Sink());
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, Joined(page.lines)) << c.args[0];
    // Empty because both seeds are given where a case draws numbers; one left to the clock would
    // be reported here.
    EXPECT_EQ(run.err, "") << c.args[0];
  }
}

TEST(CliRun, ClockSeedsAreReportedAndRepeatTheRun) {
  const TRun first = RunCli({"digits", "--trials", "2", "--samples", "300"});
  ASSERT_EQ(first.status, 0);
  // rfind with position 0 finds a match at the start only, so this asks whether the text begins
  // with the prefix.
  ASSERT_EQ(first.err.rfind("seeds: --seed32 ", 0), 0u) << first.err;
  std::istringstream seeds(first.err);
  std::string word, seed32Flag, seed32, seed64Flag, seed64;
  // The line splits at blanks into five words: "seeds:", a flag, its seed, the other flag and its
  // seed.
  seeds >> word >> seed32Flag >> seed32 >> seed64Flag >> seed64;
  const TRun again = RunCli({"digits", "--trials", "2", "--samples", "300", "--seed32", seed32,
                             "--seed64", seed64});
  EXPECT_EQ(again.out, first.out);
  // With one seed given the other still comes from the clock, and the report names both, the given
  // one unchanged.
  const TRun one = RunCli({"digits", "--trials", "2", "--samples", "300", "--seed32", seed32});
  EXPECT_NE(one.err.find("--seed32 " + seed32 + " --seed64 "), std::string::npos);
}

TEST(CliRun, SeparatorsFollowTheLocale) {
  // Needs the German locale on the machine: it groups thousands with a point and writes decimals
  // with a comma.
  const TRun run = RunCli({"digits", "--trials", "1", "--samples", "100000", "--seed32", "1",
                           "--seed64", "1"},
                          "de_DE.UTF-8");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Trial # 1 (100.000 randon samples}"), std::string::npos);
  // "32 bit Chi-squared:     9,1234,    Probability     0,4321": both values use the comma.
  const size_t line = run.out.find("32 bit Chi-squared:");
  ASSERT_NE(line, std::string::npos);
  const std::string result = run.out.substr(line, run.out.find('\n', line) - line);
  // Two decimal commas and the one between the values. With decimal points only that one would be
  // left.
  EXPECT_EQ(std::count(result.begin(), result.end(), ','), 3) << result;
}

TEST(CliRun, WarningsGoOnAndAnErrorEndsTheRunWithStatusOne) {
  const TRun run = RunCli({"quantiles", "--samples", "5", "--seed32", "1", "--seed64", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // In IEEE arithmetic a nonzero number over zero raises the first error and zero over zero the
  // second. Either may end the run, but the warning has to come before it.
  EXPECT_TRUE(run.err == "warning: Pause in CHSONE - bad expected number\n"
                         "error: Floating point division by zero.\n" ||
              run.err == "warning: Pause in CHSONE - bad expected number\n"
                         "error: Invalid floating point operation.\n")
      << run.err;
}

TEST(CliRun, BadArgumentsExitWithStatusTwo) {
  // A value out of range, an unknown command, an unknown option and an option without its value.
  // Only the first list names its type, from which the loop deduces the type of the others.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"digits", "--trials", "0"}, {"nothing"}, {"quantiles", "--x"},
        {"digits", "--samples"}}) {
    const TRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    // One line end means that the message is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  const TRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: rngchisq-cli"), std::string::npos);
}

TEST(CliRun, VersionPrintsTheProjectVersion) {
  const TRun run = RunCli({"--version"});
  EXPECT_EQ(run.status, 0);
  // The macro must be a string literal, since it is joined to its neighbours when compiled.
  EXPECT_EQ(run.out, "rngchisq-cli " RNGCHISQ_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// Seeds whose generators give the top slice's largest value at draw `position`.
TSeeds TopSliceAt(uint64_t position) {
  // In a cycle of 2^32 states a jump of 2^32 - n steps is n steps back, and unsigned 0 - n does
  // the same for 2^64. Position counts from 0, so the way back is position + 1: for 2500 the first
  // jump is 4294967296 - 2501 = 4294964795 steps, and the state is all ones after 2501 draws.
  return {JumpRandSeed(0xFFFFFFFFu, (uint64_t{1} << 32) - (position + 1)),
          Lcg64Jump(~uint64_t{0}, 0 - (position + 1))};
}

// Both seeds must be set, as they are read without a check.
std::vector<std::string> SeedArgs(const TSeeds& seeds) {
  return {"--seed32", std::to_string(*seeds.seed32), "--seed64", std::to_string(*seeds.seed64)};
}

TEST(CliRun, EveryNumberOfJobsPrintsTheLinesOfTheRunOnOne) {
  const TSeeds plain{1234u, 5678u}, topSlice = TopSliceAt(2500);
  struct TCase {
    std::vector<std::string> args;
    std::function<void(const TLineSink&)> serial;
  };
  const TCase cases[] = {
      {{"digits", "--trials", "13", "--samples", "3000"},
       [&](const TLineSink& s) { DigitsTest(3000, 13, plain, s, {}, TRunOptions{1, nullptr}); }},
      {{"quantiles", "--trials", "13", "--samples", "999"},
       [&](const TLineSink& s) {
         QuantilesTest(10, 999, 13, topSlice, s, {}, TRunOptions{1, nullptr});
       }},
  };
  for (const TCase& c : cases) {
    TPageLines page;
    c.serial(page.Sink());
    std::vector<std::string> args = c.args;
    // Must pick the same seeds that the case's serial run uses, or the two outputs could not
    // agree.
    const std::vector<std::string> seeds = SeedArgs(c.args[0] == "digits" ? plain : topSlice);
    args.insert(args.end(), seeds.begin(), seeds.end());
    // The empty text leaves --jobs out, to test the default. The 13 trials do not divide evenly
    // among 2 or 5 workers, and 16 are more workers than trials.
    for (const char* jobs : {"", "1", "2", "5", "16"}) {
      std::vector<std::string> withJobs = args;
      if (*jobs) withJobs.insert(withJobs.end(), {"--jobs", jobs});
      const TRun run = RunCli(withJobs);
      EXPECT_EQ(run.status, 0) << c.args[0] << " --jobs " << jobs;
      EXPECT_EQ(run.out, Joined(page.lines)) << c.args[0] << " --jobs " << jobs;
      EXPECT_EQ(run.err, "") << c.args[0] << " --jobs " << jobs;
    }
  }
}

TEST(CliRun, ProgressLineGoesToStderrAndLeavesStdoutAsItIs) {
  const std::vector<std::string> args = {"quantiles", "--trials", "30",     "--samples",
                                         "20000",     "--seed32", "1",      "--seed64",
                                         "2",         "--jobs",   "3"};
  const TRun plain = RunCli(args);
  std::vector<std::string> withProgress = args;
  // The option is needed because the runner turns progress on by itself only when stderr is a
  // terminal.
  withProgress.push_back("--progress");
  const TRun run = RunCli(withProgress);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, plain.out);
  // Nothing on stderr but progress texts, each drawn over the line, and the blanks that clear
  // it; the last blank leaves the cursor at the start of an empty line.
  ASSERT_EQ(run.err.rfind("\rtrials 0 of 30", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), std::string::npos);
  // The first carriage return is dropped and the rest is split at the others, so each piece is one
  // drawing of the line or the blanks over it.
  std::istringstream pieces(run.err.substr(1));
  std::string piece;
  while (std::getline(pieces, piece, '\r'))
    EXPECT_TRUE(piece.rfind("trials ", 0) == 0 || piece.find_first_not_of(' ') == std::string::npos)
        << piece;
  EXPECT_EQ(run.err.back(), '\r');
  EXPECT_NE(run.err.find(" samples/s, "), std::string::npos) << run.err;
}

// Ctrl+C during a long run: the runner stops with status 130 after its last whole line.
TEST(CliRun, CtrlCStopsTheRunWithStatus130AndNoPartialLine) {
  const TSeeds seeds{11u, 22u};
  TPageLines firstTrials;  // the run's first ten trials are the first ten of this one
  // Ten trials are enough only while the runner is stopped before it prints an eleventh, since its
  // output must be a prefix of this text.
  DigitsTest(100000, 10, seeds, firstTrials.Sink(), {}, TRunOptions{1, nullptr});
  const std::string detail = Joined(firstTrials.lines);
  for (const char* jobs : {"1", "4"}) {
    // 1000000 trials of 100000 samples are 10^11 samples a generator, far too many to finish
    // before the signal.
    std::vector<std::string> args = {"digits", "--trials", "1000000", "--samples", "100000",
                                     "--jobs", jobs};
    const std::vector<std::string> seedArgs = SeedArgs(seeds);
    args.insert(args.end(), seedArgs.begin(), seedArgs.end());
    const TSpawned spawned = SpawnCli(args);
    ASSERT_GT(spawned.pid, 0);
    WaitUntilWritten(spawned.outPath);  // the run has printed something
    ASSERT_EQ(kill(spawned.pid, SIGINT), 0);
    const TRun run = FinishCli(spawned);
    EXPECT_EQ(run.status, 130) << jobs;
    EXPECT_FALSE(run.out.empty()) << jobs;
    EXPECT_EQ(run.out.back(), '\n') << jobs;
    // Finding the output at position 0 of the expected text shows that no line is missing, changed
    // or out of order, with one worker or four.
    EXPECT_EQ(detail.rfind(run.out, 0), 0u) << "not a prefix of whole lines: " << run.out;
    // A stop request is not reported as an error; the status alone tells of it.
    EXPECT_EQ(run.err, "") << jobs;
  }
}

}  // namespace
