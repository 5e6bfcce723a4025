// rngchisq-cli: the four procedures of the window without a display, and the generator lab.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/runner.h"
#include "platform/interrupt.h"
#include "startup/locale_settings.h"

namespace {

// Flushes and closes standard output; a failure of either is an error of the run, since the
// output (a part of a sliced run, say) is lost.
int FinishOutput(int status) {
  std::cout.flush();
  const bool written = !std::cout.fail() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (InterruptRequested()) return kInterruptedStatus;
  if (written && closed) return status;
  std::cerr << "error: cannot write to standard output: "
            << std::strerror(written ? errno : error) << '.' << std::endl;
  return kExitRunFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  InstallInterruptHandler();
  LoadLocaleSeparators();
  const TRunnerContext context{std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
  return FinishOutput(RunCommandLine(args, context));
}
