#pragma once
// The two ways a lab run can go wrong: its arguments are bad (the runner exits with status 2),
// or the run could not be done (unreadable or short input, a bad line of text: status 1).

#include <stdexcept>

// A generator name, seed, view or option value that cannot be used.
class TLabArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A source that cannot be read to the end of the run.
class TLabRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
