#pragma once
// The message of a run whose worker threads could not be started.

#include <cstdint>
#include <string>
#include <system_error>

// "cannot start the workers (--jobs J): REASON", J "one per core" when jobs is 0.
inline std::string WorkerError(const std::system_error& error, int64_t jobs) {
  return "cannot start the worker threads (--jobs " +
         (jobs > 0 ? std::to_string(jobs) : std::string("one per core")) +
         "): " + error.code().message() + "; try fewer with --jobs";
}
