#pragma once
// The headless runner's command line:
//   rngchisq-cli demo | dice | digits | quantiles [--trials T] [--samples N] [--bins B]
//                [--seed32 S] [--seed64 S] [--jobs J] [--progress]
// (the lab's commands, generators, test and merge, have their own parser: cli/lab_commands.h)

#include <cstdint>
#include <string>
#include <vector>

#include "procedures/seeding.h"

enum class TCliCommand { Demo, Dice, Digits, Quantiles, Help, Version };

// The most bins of the quantile test for which GAMMQ gives every probability a run can need
// without a non-convergence warning: its series converges within 100 terms for every chi-square
// just below B + 1, the hardest case, up to 777 bins, and not from 778 on.
constexpr int32_t kQuantileBinsMax = 777;

struct TCliOptions {
  TCliCommand command = TCliCommand::Help;
  int32_t trials = 10;      // the window's start values
  int32_t samples = 10000;
  int32_t bins = 10;
  TSeeds seeds;
  int32_t jobs = 0;       // workers of digits and quantiles; 0: one per core
  bool progress = false;  // a progress line on stderr
};

// The outcome of parsing: the options, or a one-line error naming the option and its range.
struct TCliParse {
  TCliOptions options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program name.
TCliParse ParseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help.
std::string CliUsage();

// The line printed by --version: the program's name and version.
std::string CliVersion();
