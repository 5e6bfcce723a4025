#pragma once
// The options of the window's four procedures as commands of the runner:
//   rngchisq-cli demo | dice | digits | quantiles [--trials T] [--samples N] [--bins B]
//                [--seed32 S] [--seed64 S] [--jobs J] [--progress]

#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "procedures/seeding.h"

enum class TCliCommand { Demo, Dice, Digits, Quantiles };

// The most bins of the quantile test for which GAMMQ gives every probability a run can need
// without a non-convergence warning: its series converges within 100 terms for every chi-square
// just below B + 1, the hardest case, up to 777 bins, and not from 778 on.
constexpr int32_t kQuantileBinsMax = 777;

struct TCliOptions {
  TCliCommand command = TCliCommand::Demo;
  int32_t trials = 10;      // the window's start values
  int32_t samples = 10000;
  int32_t bins = 10;
  TSeeds seeds;
  int32_t jobs = 0;       // workers of digits and quantiles; 0: one per core
  bool progress = false;  // a progress line on stderr
};

// The command's name: "demo", "dice", "digits", "quantiles".
const char* ProcedureCommandName(TCliCommand command);

// The options a procedure's command takes.
std::vector<TOptionSpec> ProcedureOptionSpecs(TCliCommand command);

// The options of a procedure's command line. Throws TUsageError naming the option and its
// range, or an operand that none takes.
TCliOptions ReadProcedureOptions(TCliCommand command, const TCommandLine& line);
