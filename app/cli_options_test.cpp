/*
 * Pins down how the command line is parsed. Each test hands ParseCommandLine the words after the
 * program name and looks at the returned TCliParse, whose empty error string means that the
 * options can be used. No command is run here, so the limits can be tried at full size without any
 * cost.
 */
#include "app/cli_options.h"

#include <gtest/gtest.h>

namespace {

TEST(CliOptions, DefaultsAreTheWindowStartValues) {
  const TCliParse p = ParseCommandLine({"quantiles"});
  EXPECT_TRUE(p.error.empty());
  EXPECT_EQ(p.options.command, TCliCommand::Quantiles);
  EXPECT_EQ(p.options.trials, 10);
  EXPECT_EQ(p.options.samples, 10000);
  EXPECT_EQ(p.options.bins, 10);
  // An unset seed differs from a seed of 0, which is a valid value; RunCliCommand fills in the
  // unset ones.
  EXPECT_FALSE(p.options.seeds.seed32);
  EXPECT_FALSE(p.options.seeds.seed64);
}

TEST(CliOptions, ValuesAtTheirLimits) {
  // The samples and the two seeds stand at 2^31 - 1, 2^32 - 1 and 2^64 - 1, so a parser that went
  // through a narrower or signed type would fail here.
  const TCliParse p = ParseCommandLine({"quantiles", "--trials", "1000000", "--samples",
                                        "2147483647", "--bins", "10000", "--seed32",
                                        "4294967295", "--seed64", "18446744073709551615"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.trials, 1000000);
  EXPECT_EQ(p.options.samples, 2147483647);
  EXPECT_EQ(p.options.bins, 10000);
  EXPECT_EQ(p.options.seeds.seed32, 4294967295u);
  EXPECT_EQ(p.options.seeds.seed64, 18446744073709551615u);
  // The lower ends; --bins is left out because digits refuses it.
  EXPECT_TRUE(ParseCommandLine({"digits", "--trials", "1", "--samples", "2"}).error.empty());
}

struct TBadCase {
  std::vector<std::string> args;
  const char* error;
};

// Numbers lie just outside a range where possible, such as 0 and 1000001 for --trials. A missing
// value and trailing letters get the same message as a number out of range. The last three rows
// give a valid option to a command that has no use for it.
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
    {{"quantiles", "--bins", "10001"}, "--bins takes an integer from 2 to 10000"},
    {{"quantiles", "--bins", "-3"}, "--bins takes an integer from 2 to 10000"},
    {{"digits", "--seed32", "4294967296"}, "--seed32 takes an integer from 0 to 4294967295"},
    {{"digits", "--seed32", "-1"}, "--seed32 takes an integer from 0 to 4294967295"},
    {{"digits", "--seed64", "18446744073709551616"},
     "--seed64 takes an integer from 0 to 18446744073709551615"},
    {{"digits", "--bins", "5"}, "--bins does not apply to digits"},
    {{"demo", "--trials", "5"}, "--trials does not apply to demo"},
    {{"dice", "--seed32", "5"}, "--seed32 does not apply to dice"},
};

TEST(CliOptions, BadArgumentsNameTheOptionAndItsRange) {
  for (const TBadCase& c : kBadCases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}

TEST(CliOptions, HelpAnywhere) {
  EXPECT_EQ(ParseCommandLine({"--help"}).options.command, TCliCommand::Help);
  // Help wins over a command that was already read.
  EXPECT_EQ(ParseCommandLine({"digits", "--help"}).options.command, TCliCommand::Help);
  EXPECT_NE(CliUsage().find("--seed64"), std::string::npos);
}

TEST(CliOptions, VersionAsTheOnlyWord) {
  EXPECT_EQ(ParseCommandLine({"--version"}).options.command, TCliCommand::Version);
  // Unlike --help, the version word is refused after a command.
  EXPECT_EQ(ParseCommandLine({"demo", "--version"}).error,
            "unknown option '--version' (see --help)");
  EXPECT_NE(CliUsage().find("--version"), std::string::npos);
}

}  // namespace
