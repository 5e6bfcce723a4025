// rngchisq-cli: the four procedures of the window without a display.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/cli_run.h"
#include "app/locale_settings.h"
#include "platform/interrupt.h"

int main(int argc, char* argv[]) {
  TCliParse parse = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    // Status 2 marks a refused command line, apart from the 1 that a failed run returns.
    std::cerr << "error: " << parse.error << '\n';
    return 2;
  }
  // With stderr sent to a file or pipe, the parsed value stands.
  if (isatty(STDERR_FILENO)) parse.options.progress = true;
  InstallInterruptHandler();
  // Has to come before the run, whose printed numbers use these separators.
  LoadLocaleSeparators();
  return RunCliCommand(parse.options, std::cout, std::cerr);
}
