// The runner as a user starts it: the real program, its output streams and exit status.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_page.h"
#include "app/dice_page.h"
#include "app/digits_test.h"
#include "app/page_lines.h"
#include "app/quantiles_test.h"

extern char** environ;

namespace {

struct TRun {
  std::string out, err;
  // Stays -1 if the program could not be started or was ended by a signal, which keeps such runs
  // apart from the statuses 0, 1 and 2.
  int status = -1;
};

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the runner with the arguments in the given locale and collects what it prints.
TRun RunCli(const std::vector<std::string>& args, const std::string& locale = "C") {
  // The process id keeps test processes that run side by side apart. Runs within one process
  // follow each other and reuse the names, which O_TRUNC allows.
  const std::string base = ::testing::TempDir() + "cli_run_" + std::to_string(getpid());
  const std::string outPath = base + ".out", errPath = base + ".err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child opens the files as its descriptors 1 and 2. With files instead of pipes, it cannot
  // block on output that nobody has read yet.
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argStrings = {RNGCHISQ_CLI_PATH};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of argStrings, so that vector must not change between here and
  // the spawn. The same holds for envp and envStrings.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child sees these two variables only, so the locale of the calling shell has no influence;
  // LC_ALL overrides the other locale variables.
  std::vector<std::string> envStrings = {"LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // Waiting for the end comes before reading the files, or their text could be incomplete.
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}

// Ends each line as the sink in RunCliCommand does, so the outputs can be compared byte for byte.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

TEST(CliRun, PrintsExactlyTheProceduresLines) {
  // The same numbers as in the --seed32 and --seed64 words below; the two must be changed
  // together.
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
  // Each procedure runs once inside the test and once in the real program, with equal operands.
  // Nothing may appear on err: demo and dice take no seeds, the other two are given both, and
  // stderr is a file, so main() does not turn progress on.
  for (const TCase& c : cases) {
    TPageLines page;
    c.procedure(page.Sink());
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, Joined(page.lines)) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
  }
}

TEST(CliRun, ClockSeedsAreReportedAndRepeatTheRun) {
  const TRun first = RunCli({"digits", "--trials", "2", "--samples", "300"});
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.err.rfind("seeds: --seed32 ", 0), 0u) << first.err;
  std::istringstream seeds(first.err);
  std::string word, seed32Flag, seed32, seed64Flag, seed64;
  // Splits "seeds: --seed32 S --seed64 S" at the blanks into five words, of which the third and
  // fifth are the seeds.
  seeds >> word >> seed32Flag >> seed32 >> seed64Flag >> seed64;
  const TRun again = RunCli({"digits", "--trials", "2", "--samples", "300", "--seed32", seed32,
                             "--seed64", seed64});
  EXPECT_EQ(again.out, first.out);
  // With one seed given, the report still names both, and the given one is unchanged.
  const TRun one = RunCli({"digits", "--trials", "2", "--samples", "300", "--seed32", seed32});
  EXPECT_NE(one.err.find("--seed32 " + seed32 + " --seed64 "), std::string::npos);
}

TEST(CliRun, SeparatorsFollowTheLocale) {
  const TRun run = RunCli({"digits", "--trials", "1", "--samples", "100000", "--seed32", "1",
                           "--seed64", "1"},
                          "de_DE.UTF-8");
  ASSERT_EQ(run.status, 0);
  // The spelling and the closing brace are what the program prints, so they must stay as they are
  // here.
  EXPECT_NE(run.out.find("Trial # 1 (100.000 randon samples}"), std::string::npos);
  // "32 bit Chi-squared:     9,1234,    Probability     0,4321": both values use the comma.
  const size_t line = run.out.find("32 bit Chi-squared:");
  ASSERT_NE(line, std::string::npos);
  const std::string result = run.out.substr(line, run.out.find('\n', line) - line);
  // One decimal comma in each of the two numbers, plus the comma that follows the first number.
  EXPECT_EQ(std::count(result.begin(), result.end(), ','), 3) << result;
}

TEST(CliRun, WarningsGoOnAndAnErrorEndsTheRunWithStatusOne) {
  // Five samples over the default 10 bins are fewer than one per bin. The warning lets the run go
  // on; the error that follows ends it before a line is printed.
  const TRun run = RunCli({"quantiles", "--samples", "5", "--seed32", "1", "--seed64", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // In IEEE arithmetic a nonzero number divided by zero is a division by zero, while 0 / 0 is an
  // invalid operation, so either ending is accepted.
  EXPECT_TRUE(run.err == "warning: Pause in CHSONE - bad expected number\n"
                         "error: Floating point division by zero.\n" ||
              run.err == "warning: Pause in CHSONE - bad expected number\n"
                         "error: Invalid floating point operation.\n")
      << run.err;
}

TEST(CliRun, BadArgumentsExitWithStatusTwo) {
  // Four different refusals: a value out of range, an unknown command, an unknown option and an
  // option without its value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"digits", "--trials", "0"}, {"nothing"}, {"quantiles", "--x"},
        {"digits", "--samples"}}) {
    const TRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    // The message is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  const TRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: rngchisq-cli"), std::string::npos);
}

TEST(CliRun, VersionPrintsTheProjectVersion) {
  const TRun run = RunCli({"--version"});
  EXPECT_EQ(run.status, 0);
  // RNGCHISQ_VERSION is a string literal from the build, joined to its neighbours by the compiler.
  EXPECT_EQ(run.out, "rngchisq-cli " RNGCHISQ_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
