#pragma once
// The runner's lab commands:
//   rngchisq-cli generators
//   rngchisq-cli test VIEW [options] SOURCE [SOURCE]
//   rngchisq-cli merge [options] PART...

#include <iosfwd>
#include <string>
#include <vector>

// Whether the arguments after the program name start a lab command.
bool IsLabCommand(const std::vector<std::string>& args);

// Runs a lab command: prints its results on out and its seeds and errors on err. Returns the
// exit status: 0 every source passes, 3 a source fails, 1 the run could not be done, 2 bad
// arguments.
// With stderrIsTerminal a progress line is kept on err as with --progress.
int RunLabCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool stderrIsTerminal = false);

// The lab's part of the usage text.
std::string LabUsage();
