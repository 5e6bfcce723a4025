#pragma once
// The two ways a lab run can go wrong: its arguments are bad (the runner exits with status 2),
// or the run could not be done (unreadable or short input, a bad line of text: status 1).

#include <stdexcept>
#include <string>

// A generator name, seed, view or option value that cannot be used.
class TLabArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A run parameter outside its range, as the engine words it: "bins takes an integer from 2 to
// 4096 for the pairs view". A front end words it its own way from the parameter and the range.
class TLabParamError : public TLabArgumentError {
 public:
  TLabParamError(const std::string& parameter, const std::string& range)
      : TLabArgumentError(parameter + " takes " + range), parameter_(parameter), range_(range) {}
  // "bins", "trials", "samples" or "level".
  const std::string& Parameter() const { return parameter_; }
  // "an integer from 2 to 4096 for the pairs view".
  const std::string& Range() const { return range_; }

 private:
  std::string parameter_, range_;
};

// A source that cannot be read to the end of the run.
class TLabRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
