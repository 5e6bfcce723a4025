#pragma once
// Runs one command of the headless runner.

#include <iosfwd>

#include "app/cli_options.h"

// Prints the run's lines on out, one per line; seeds taken from the clock are reported on err
// as "seeds: --seed32 S --seed64 S", and an error that ends the run as "error: MESSAGE." after
// the lines already printed. Returns the exit status: 0, or 1 after an error.
int RunCliCommand(const TCliOptions& options, std::ostream& out, std::ostream& err);
