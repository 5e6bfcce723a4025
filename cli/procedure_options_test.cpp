#include "cli/procedure_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/extended_testing.h"
#include "platform/message_recorder.h"
#include "stats/chisquare.h"
#include "stats/gamma.h"

namespace {

TEST(CliOptions, DefaultsAreTheWindowStartValues) {
  const TCliParse p = ParseCommandLine({"quantiles"});
  EXPECT_TRUE(p.error.empty());
  EXPECT_EQ(p.options.command, TCliCommand::Quantiles);
  EXPECT_EQ(p.options.trials, 10);
  EXPECT_EQ(p.options.samples, 10000);
  EXPECT_EQ(p.options.bins, 10);
  EXPECT_FALSE(p.options.seeds.seed32);
  EXPECT_FALSE(p.options.seeds.seed64);
  EXPECT_EQ(p.options.jobs, 0);  // one per core
  EXPECT_FALSE(p.options.progress);
}

TEST(CliOptions, ValuesAtTheirLimits) {
  const TCliParse p = ParseCommandLine({"quantiles", "--trials", "1000000", "--samples",
                                        "2147483647", "--bins", "777", "--seed32",
                                        "4294967295", "--seed64", "18446744073709551615",
                                        "--jobs", "4096", "--progress"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.trials, 1000000);
  EXPECT_EQ(p.options.samples, 2147483647);
  EXPECT_EQ(p.options.bins, 777);
  EXPECT_EQ(p.options.seeds.seed32, 4294967295u);
  EXPECT_EQ(p.options.seeds.seed64, 18446744073709551615u);
  EXPECT_EQ(p.options.jobs, 4096);
  EXPECT_TRUE(p.options.progress);
  EXPECT_TRUE(ParseCommandLine({"digits", "--trials", "1", "--samples", "2"}).error.empty());
}

struct TBadCase {
  std::vector<std::string> args;
  const char* error;
};

const TBadCase kBadCases[] = {
    {{}, "missing command: demo, dice, digits or quantiles (see --help)"},
    {{"dance"}, "unknown command 'dance': use demo, dice, digits or quantiles"},
    {{"digits", "--speed", "3"}, "unknown option '--speed' (see --help)"},
    {{"digits", "--trials"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "0"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "1000001"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--trials", "12x"}, "--trials takes an integer from 1 to 1000000"},
    {{"digits", "--samples", "1"}, "--samples takes an integer from 2 to 2147483647"},
    {{"digits", "--samples", "2147483648"}, "--samples takes an integer from 2 to 2147483647"},
    {{"quantiles", "--bins", "778"},
     "--bins takes an integer from 2 to 777 (for more bins use rngchisq-cli test bins)"},
    {{"quantiles", "--bins", "10000"},
     "--bins takes an integer from 2 to 777 (for more bins use rngchisq-cli test bins)"},
    {{"quantiles", "--bins", "-3"},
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
    {{"quantiles", "--jobs"}, "--jobs takes an integer from 1 to 4096"},
    {{"dice", "--jobs", "2"}, "--jobs does not apply to dice"},
    {{"demo", "--progress"}, "--progress does not apply to demo"},
    {{"digits", "--progress", "3"}, "unknown option '3' (see --help)"},
};

TEST(CliOptions, BadArgumentsNameTheOptionAndItsRange) {
  for (const TBadCase& c : kBadCases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}

TEST(CliOptions, HelpAnywhere) {
  EXPECT_EQ(ParseCommandLine({"--help"}).options.command, TCliCommand::Help);
  EXPECT_EQ(ParseCommandLine({"digits", "--help"}).options.command, TCliCommand::Help);
  EXPECT_NE(CliUsage().find("--seed64"), std::string::npos);
  EXPECT_NE(CliUsage().find("number of bins, 2 to " + std::to_string(kQuantileBinsMax) + " "),
            std::string::npos);
}

// The statistic that GAMMQ finds hardest for B bins is a chi-square just below B + 1: there its
// series, with a = (B - 1) / 2 and x just below a + 1, needs the most terms; from x = a + 1 on
// the continued fraction takes over, and it converges faster the larger x is.
TEST(CliOptions, BinsLimitIsTheLastWhereGammqConvergesForEveryStatistic) {
  for (int32_t bins = 2; bins <= kQuantileBinsMax; ++bins) {
    const Extended a = 0.5L * (bins - 1);
    TMessageRecorder recorder;
    GAMMQ(a, std::nextafter(a + 1, Extended{0}));
    GAMMQ(a, a + 1);
    ASSERT_TRUE(recorder.texts.empty()) << bins << " bins: " << recorder.texts.front();
  }
  {  // at the limit, statistics from 0 to far beyond the hardest one
    const Extended a = 0.5L * (kQuantileBinsMax - 1);
    TMessageRecorder recorder;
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
  for (std::size_t i = 0; i < std::size(deviations); ++i) {
    observed[2 * i] += deviations[i];
    observed[2 * i + 1] -= deviations[i];
  }
  TMessageRecorder recorder;
  Extended df, chsq, prob;
  ChsOneArr(observed, expected, bins, 0, df, chsq, prob);
  EXPECT_TRUE(NearExtended(chsq, 778.99L, 1e-12L));
  EXPECT_EQ(recorder.texts,
            std::vector<std::string>{"pause in GSER - a too large, itmax too small"});
}

TEST(CliOptions, VersionAsTheOnlyWord) {
  EXPECT_EQ(ParseCommandLine({"--version"}).options.command, TCliCommand::Version);
  EXPECT_EQ(ParseCommandLine({"demo", "--version"}).error,
            "unknown option '--version' (see --help)");
  EXPECT_NE(CliUsage().find("--version"), std::string::npos);
}

}  // namespace
