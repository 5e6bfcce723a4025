/*
 * Checks the command line of the four procedures at two levels. The first tests build TCliOptions
 * in this process through Options; the error and help tests start the real program with RunCli and
 * compare its exit status and streams. The last test leaves the command line and calls GAMMQ
 * directly, to show that kQuantileBinsMax is the exact point up to which it stays free of
 * convergence messages.
 */
#include "cli/procedure_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/runner_testing.h"
#include "platform/extended_testing.h"
#include "platform/message_recorder.h"
#include "stats/chisquare.h"
#include "stats/gamma.h"

namespace {

// The options of a procedure's command line, read as the runner reads them.
TCliOptions Options(TCliCommand command, const std::vector<std::string>& words) {
  // The command has to be the same in all three calls: it supplies the name, the accepted options
  // and the way they are read.
  const TCommandLine line(ProcedureCommandName(command), words, ProcedureOptionSpecs(command));
  return ReadProcedureOptions(command, line);
}

TEST(CliOptions, DefaultsAreTheWindowStartValues) {
  const TCliOptions o = Options(TCliCommand::Quantiles, {});
  EXPECT_EQ(o.command, TCliCommand::Quantiles);
  EXPECT_EQ(o.trials, 10);
  EXPECT_EQ(o.samples, 10000);
  EXPECT_EQ(o.bins, 10);
  EXPECT_FALSE(o.seeds.seed32);
  EXPECT_FALSE(o.seeds.seed64);
  EXPECT_EQ(o.jobs, 0);  // one per core
  EXPECT_FALSE(o.progress);
}

TEST(CliOptions, ValuesAtTheirLimitsEitherWay) {
  // Mixes the two ways of giving a value, as the next word and after '=', so that both are
  // exercised with the largest accepted numbers. The smallest values of --trials and --samples
  // follow in the last check.
  const TCliOptions o = Options(
      TCliCommand::Quantiles, {"--trials", "1000000", "--samples=2147483647", "--bins", "777",
                               "--seed32", "4294967295", "--seed64=18446744073709551615",
                               "--jobs", "4096", "--progress"});
  EXPECT_EQ(o.trials, 1000000);
  EXPECT_EQ(o.samples, 2147483647);
  EXPECT_EQ(o.bins, 777);
  EXPECT_EQ(o.seeds.seed32, 4294967295u);
  EXPECT_EQ(o.seeds.seed64, 18446744073709551615u);
  EXPECT_EQ(o.jobs, 4096);
  EXPECT_TRUE(o.progress);
  EXPECT_EQ(Options(TCliCommand::Digits, {"--trials=1", "--samples", "2"}).trials, 1);
}

// The words after the program's name and the message they must produce, without the "error: "
// prefix and the newline, which the test adds.
struct TBadCase {
  std::vector<std::string> args;
  std::string error;
};

// Numeric limits are probed one step outside the range, as with 0 and 1000001 for --trials. An
// option that another command takes must be reported as not applying, while a name that no command
// takes gets the nearest match instead. A repeated option is an error even when both values agree.
const TBadCase kBadCases[] = {
    {{}, "missing command: use one of demo, dice, digits, quantiles, generators, tests, test, battery, merge (see --help)"},
    {{"dance"}, "unknown command 'dance'; nearest: dice (commands: demo, dice, digits, quantiles, "
                "generators, tests, test, battery, merge; see --help)"},
    {{"tset"}, "unknown command 'tset'; nearest: test (commands: demo, dice, digits, quantiles, "
               "generators, tests, test, battery, merge; see --help)"},
    {{"--trials", "5"}, "missing command before '--trials': use one of demo, dice, digits, "
                        "quantiles, generators, tests, test, battery, merge (see --help)"},
    {{"digits", "--speed", "3"}, "unknown option '--speed' of digits; nearest: --seed32 (see "
                                 "rngchisq-cli digits --help)"},
    {{"digits", "--trails=3"}, "unknown option '--trails' of digits; nearest: --trials (see "
                               "rngchisq-cli digits --help)"},
    {{"digits", "--trials"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", ""}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials="}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "0"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "1000001"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "12x"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "2", "--trials", "3"}, "--trials is given twice"},
    {{"digits", "--trials=2", "--trials", "2"}, "--trials is given twice"},
    {{"digits", "--samples", "1"}, "--samples takes an integer from 2 to 2147483647"},
    {{"digits", "--samples", "2147483648"}, "--samples takes an integer from 2 to 2147483647"},
    {{"quantiles", "--bins", "778"},
     "--bins takes an integer from 2 to 777 (for more bins use rngchisq-cli test bins)"},
    {{"quantiles", "--bins", "-3"},
     "--bins takes an integer from 2 to 777 (for more bins use rngchisq-cli test bins)"},
    {{"quantiles", "--bins"},
     "--bins takes an integer from 2 to 777 (for more bins use rngchisq-cli test bins)"},
    {{"digits", "--seed32", "4294967296"}, "--seed32 takes an integer from 0 to 4294967295"},
    {{"digits", "--seed32", "-1"}, "--seed32 takes an integer from 0 to 4294967295"},
    {{"digits", "--seed64", "18446744073709551616"},
     "--seed64 takes an integer from 0 to 18446744073709551615"},
    {{"digits", "--bins", "5"}, "--bins does not apply to digits"},
    {{"demo", "--trials", "5"}, "--trials does not apply to demo"},
    {{"dice", "--seed32", "5"}, "--seed32 does not apply to dice"},
    {{"digits", "--jobs", "0"}, "--jobs takes an integer from 1 to 4096"},
    {{"quantiles", "--jobs", "4097"}, "--jobs takes an integer from 1 to 4096"},
    {{"dice", "--jobs", "2"}, "--jobs does not apply to dice"},
    {{"demo", "--progress"}, "--progress does not apply to demo"},
    {{"digits", "--progress=yes"}, "--progress takes no value"},
    {{"digits", "--progress", "3"},
     "digits takes no operand, and '3' is one (see rngchisq-cli digits --help)"},
};

TEST(CliOptions, BadArgumentsNameTheOptionAndItsRangeInTheProgramsOwnWords) {
  for (const TBadCase& c : kBadCases) {
    // Standard error is compared whole, so an extra line fails the case just as a wrong word does.
    // A program that could not be started shows up as status -1.
    const TRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_EQ(run.err, "error: " + c.error + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliOptions, EveryCommandAnswersHelpAndVersionWithStatusZero) {
  const TRun top = RunCli({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* command :
       {"demo", "dice", "digits", "quantiles", "generators", "tests", "test", "battery", "merge"}) {
    // The leading newline and two spaces tie the match to the start of a line in the command list,
    // and the trailing space keeps "tests" from passing for "test".
    EXPECT_NE(top.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    for (const char* ask : {"--help", "-h"}) {
      const TRun help = RunCli({command, ask});
      EXPECT_EQ(help.status, 0) << command << " " << ask;
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the help begins with the command's usage line.
      EXPECT_EQ(help.out.rfind(std::string("Usage: rngchisq-cli ") + command, 0), 0u) << help.out;
      EXPECT_EQ(help.err, "");
    }
    const TRun version = RunCli({command, "--version"});
    EXPECT_EQ(version.status, 0) << command;
    EXPECT_EQ(version.out, "rngchisq-cli " RNGCHISQ_VERSION "\n");
  }
  // Help wins over whatever else the line holds.
  EXPECT_EQ(RunCli({"test", "--bins", "1", "quads", "--help"}).status, 0);
  const TRun all = RunCli({"--help-all"});
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("Usage: rngchisq-cli merge"), std::string::npos);
  EXPECT_NE(all.out.find("  130  stopped by Ctrl+C"), std::string::npos);
  // Ties the limit in the help text to the constant, so that the two cannot drift apart unnoticed.
  EXPECT_NE(RunCli({"quantiles", "--help"}).out.find("bins, 2 to " + std::to_string(kQuantileBinsMax)),
            std::string::npos);
}

// The statistic that GAMMQ finds hardest for B bins is a chi-square just below B + 1: there its
// series, with a = (B - 1) / 2 and x just below a + 1, needs the most terms; from x = a + 1 on
// the continued fraction takes over, and it converges faster the larger x is.
TEST(CliOptions, BinsLimitIsTheLastWhereGammqConvergesForEveryStatistic) {
  // Each bin count is tried on both sides of the switch between the two methods: nextafter gives
  // the largest value below a + 1, the series' worst case, and a + 1 itself is the first for the
  // continued fraction. For 2 bins a is 0.5, for 777 it is 388.
  for (int32_t bins = 2; bins <= kQuantileBinsMax; ++bins) {
    const Extended a = 0.5L * (bins - 1);
    TMessageRecorder recorder;
    GAMMQ(a, std::nextafter(a + 1, Extended{0}));
    GAMMQ(a, a + 1);
    // front() is evaluated only when the assertion fails, and then the list has an entry; the
    // assertion also stops at the first bin count that warns.
    ASSERT_TRUE(recorder.texts.empty()) << bins << " bins: " << recorder.texts.front();
  }
  {  // at the limit, statistics from 0 to far beyond the hardest one
    const Extended a = 0.5L * (kQuantileBinsMax - 1);
    TMessageRecorder recorder;
    // With a = 388 this walks x from 0 to just under 1552 in steps of 0.01, about 155,000 calls,
    // across both methods.
    for (Extended x = 0; x < 4 * a; x += 0.01L) GAMMQ(a, x);
    for (const Extended x : {1e4L, 1e8L, 1e13L}) GAMMQ(a, x);
    EXPECT_TRUE(recorder.texts.empty());
  }
  // One bin more: the counts of a run of 1000 samples per bin in which ten bins are off by
  // +-624, +-10, +-3, +-3 and +-1 give chi-square 778.99, and GAMMQ warns.
  const int32_t bins = kQuantileBinsMax + 1;
  const bExtArray expected(bins, 1000);
  bExtArray observed = expected;
  const Extended deviations[] = {624, 10, 3, 3, 1};
  // Each deviation is added to one bin and taken from its neighbour, so the total stays at
  // 778,000. Chi-square is 2 * (624^2 + 10^2 + 3^2 + 3^2 + 1^2) / 1000 = 2 * 389495 / 1000 =
  // 778.99, just below B + 1 = 779. Halved, that is 389.495 against a + 1 = 389.5, so the series
  // is still the method used.
  for (std::size_t i = 0; i < std::size(deviations); ++i) {
    observed[2 * i] += deviations[i];
    observed[2 * i + 1] -= deviations[i];
  }
  TMessageRecorder recorder;
  Extended df, chsq, prob;
  ChsOneArr(observed, expected, bins, 0, df, chsq, prob);
  EXPECT_TRUE(NearExtended(chsq, 778.99L, 1e-12L));
  // Exactly one message is expected, which shows that the limit could not be raised by even one
  // bin.
  EXPECT_EQ(recorder.texts,
            std::vector<std::string>{"pause in GSER - a too large, itmax too small"});
}

}  // namespace
