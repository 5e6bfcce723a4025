/*
 * Keeps the latest GSL error of each thread as text, filled by the handler and turned into an
 * exception by ThrowIfGslError.
 */
#include "lab/gsl_errors.h"

#include <gsl/gsl_errno.h>

#include <mutex>

#include "lab/lab_errors.h"

namespace {

thread_local std::string lastError;

void RecordGslError(const char* reason, const char* file, int line, int gslErrno) {
  // A second error before the check replaces the first.
  lastError = std::string(reason) + " (" + gsl_strerror(gslErrno) + ", " + file + ":" +
              std::to_string(line) + ")";
}

}  // namespace

void InstallGslErrorHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] { gsl_set_error_handler(&RecordGslError); });
}

void ThrowIfGslError(const std::string& what) {
  if (lastError.empty()) return;
  const std::string message = "GSL error in " + what + ": " + lastError;
  lastError.clear();
  throw TLabRunError(message);
}
