// rngchisq-cli: the four procedures of the window without a display, and the generator lab.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/lab_commands.h"
#include "cli/procedure_commands.h"
#include "cli/procedure_options.h"
#include "platform/interrupt.h"
#include "startup/locale_settings.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Installed before the command is read, so that a Ctrl+C during any later wait or run counts as
  // a stop request.
  InstallInterruptHandler();
  if (IsLabCommand(args)) {
    LoadLocaleSeparators();
    return RunLabCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO));
  }
  TCliParse parse = ParseCommandLine(args);
  if (!parse.error.empty()) {
    std::cerr << "error: " << parse.error << '\n';
    return kExitBadArguments;
  }
  // A terminal only ever turns progress on, so --progress still holds when stderr goes to a file
  // or pipe.
  if (isatty(STDERR_FILENO)) parse.options.progress = true;
  LoadLocaleSeparators();
  return RunCliCommand(parse.options, std::cout, std::cerr);
}
