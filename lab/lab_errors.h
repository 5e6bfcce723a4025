#pragma once
// The two ways a lab run can go wrong: its arguments are bad (the runner exits with status 2),
// or the run could not be done (unreadable or short input, a bad line of text: status 1).

#include <cstdint>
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
  // A parameter whose range is not one of integers: "a number between 0 and 0.5, ...".
  TLabParamError(const std::string& parameter, const std::string& range)
      : TLabArgumentError(parameter + " takes " + range), parameter_(parameter), range_(range) {}
  // An integer parameter of min..max, the note ("for the pairs view") after the range.
  TLabParamError(const std::string& parameter, uint64_t min, uint64_t max, const std::string& note = "")
      : TLabParamError(parameter, "an integer from " + std::to_string(min) + " to " +
                                      std::to_string(max) + (note.empty() ? "" : " " + note)) {
    integerRange_ = true;
    min_ = min;
    max_ = max;
    note_ = note;
  }
  // "bins", "trials", "samples" or "level".
  const std::string& Parameter() const { return parameter_; }
  // "an integer from 2 to 4096 for the pairs view".
  const std::string& Range() const { return range_; }
  // Whether the range is min..max of integers, and its bounds and note.
  bool IsIntegerRange() const { return integerRange_; }
  uint64_t Min() const { return min_; }
  uint64_t Max() const { return max_; }
  const std::string& Note() const { return note_; }

 private:
  std::string parameter_, range_, note_;
  bool integerRange_ = false;
  uint64_t min_ = 0, max_ = 0;
};

// A source that cannot be read to the end of the run.
class TLabRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
