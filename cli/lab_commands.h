#pragma once
// The runner's lab commands:
//   rngchisq-cli generators
//   rngchisq-cli test VIEW [options] SOURCE [SOURCE]
//   rngchisq-cli merge [options] PART...
// test and merge exit with kExitSuccess when every source passes, kExitSourceFails when one
// fails, kExitRunFailed when the run could not be done, kExitBadArguments for bad arguments;
// a slice of test with kExitSuccess once its part is written.

#include "cli/runner.h"

TRunnerCommand GeneratorsCommand();
TRunnerCommand TestsCommand();
TRunnerCommand TestCommand();
TRunnerCommand MergeCommand();
