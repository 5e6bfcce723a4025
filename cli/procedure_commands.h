#pragma once
// Runs one command of the headless runner.

#include <iosfwd>

#include "app/cli_options.h"

// The exit status of a run that Ctrl+C stopped: 128 + SIGINT, as the shells report it.
inline constexpr int kInterruptedStatus = 130;

// Prints the run's lines on out, one per line; seeds taken from the clock are reported on err
// as "seeds: --seed32 S --seed64 S", and an error that ends the run as "error: MESSAGE." after
// the lines already printed. With options.progress a progress line is kept on err while the
// digit or quantile test runs, and cleared at its end. A stop request (Ctrl+C, once the
// interrupt handler is installed) ends the run after its last whole line. Returns the exit
// status: 0, 1 after an error, kInterruptedStatus after a stop request.
int RunCliCommand(const TCliOptions& options, std::ostream& out, std::ostream& err);
