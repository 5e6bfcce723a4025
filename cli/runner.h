#pragma once
// The runner's commands: their table, the top-level help and the dispatch of a command line.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_line.h"

// What a command runs with.
struct TRunnerContext {
  std::ostream& out;
  std::ostream& err;
  bool stderrIsTerminal = false;  // a progress line is kept on err as with --progress
};

// One command of the runner.
struct TRunnerCommand {
  const char* name;
  const char* summary;                   // its line in the top-level help
  std::vector<TOptionSpec> (*options)();  // the options it takes
  std::string (*help)();                  // its help: usage, options, examples
  int (*run)(const TCommandLine& line, const TRunnerContext& context);  // the exit status
};

// Every command, in the order the help lists them.
const std::vector<TRunnerCommand>& RunnerCommands();

// Runs the words after the program's name and returns the exit status. Bad arguments print
// "error: MESSAGE" on err and give kExitBadArguments.
int RunCommandLine(const std::vector<std::string>& args, const TRunnerContext& context);

// The top-level help: the commands, one line each, and the exit statuses; with all, every
// command's own help after it (the text the man page is made from).
std::string RunnerHelp(bool all);

// The line printed by --version: the program's name and version.
std::string RunnerVersion();
