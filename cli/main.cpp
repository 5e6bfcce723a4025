// rngchisq-cli: the four procedures of the window without a display, and the generator lab.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli_lab.h"
#include "app/cli_options.h"
#include "app/cli_run.h"
#include "app/locale_settings.h"
#include "platform/interrupt.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  InstallInterruptHandler();
  if (IsLabCommand(args)) {
    LoadLocaleSeparators();
    return RunLabCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO));
  }
  TCliParse parse = ParseCommandLine(args);
  if (!parse.error.empty()) {
    std::cerr << "error: " << parse.error << '\n';
    return 2;
  }
  if (isatty(STDERR_FILENO)) parse.options.progress = true;
  LoadLocaleSeparators();
  return RunCliCommand(parse.options, std::cout, std::cerr);
}
