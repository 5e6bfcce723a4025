#pragma once
// Runs one command of the headless runner.

#include <iosfwd>

#include "cli/procedure_options.h"

// Prints the run's lines on out, one per line; seeds taken from the clock are reported on err
// as "seeds: --seed32 S --seed64 S", and an error that ends the run as "error: MESSAGE." after
// the lines already printed. With options.progress a progress line is kept on err while the
// digit or quantile test runs, and cleared at its end. A stop request (Ctrl+C, once the
// interrupt handler is installed) ends the run after its last whole line. Returns the exit
// status: kExitSuccess, kExitRunFailed after an error, kInterruptedStatus after a stop request.
int RunCliCommand(const TCliOptions& options, std::ostream& out, std::ostream& err);
