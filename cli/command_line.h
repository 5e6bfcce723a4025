#pragma once
// The one reader of the runner's command lines: a command's words read against its options,
// and the messages every command shares for a bad one.
//   --name VALUE and --name=VALUE give an option its value, at most once; --flag takes none;
//   -h and --help ask for the command's help, --version for the version; "--" ends the options,
//   so that every word after it is an operand.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be run: the runner prints "error: MESSAGE" and exits with 2.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An option of a command: its name ("--trials") and what its value is ("an integer from 1 to
// 1000000", as the message of a missing or empty value says), empty for a flag.
struct TOptionSpec {
  std::string name;
  std::string value;
};

// "an integer from MIN to MAX": the range of every integer option, in every message.
std::string IntegerRange(uint64_t min, uint64_t max);

// An integer option named name, its value described as "an integer from MIN to MAX".
TOptionSpec IntegerOptionSpec(const std::string& name, uint64_t min, uint64_t max);

// The integer an option's value gives: decimal, within min ... max. Throws TUsageError
// "NAME takes an integer from MIN to MAX" (with the note added) otherwise.
uint64_t IntegerOption(const std::string& name, const std::string& text, uint64_t min,
                       uint64_t max, const std::string& note = "");

class TCommandLine {
 public:
  // Reads the words after the command; with -h, --help or --version among them, nothing else. `elsewhere` names options of the runner's other
  // commands, refused as not applying to this one. Throws TUsageError for an unknown option
  // (naming the nearest of the command's own), a value given twice, a missing or empty value,
  // or a value given to a flag.
  TCommandLine(const std::string& command, const std::vector<std::string>& words,
               const std::vector<TOptionSpec>& options,
               const std::vector<std::string>& elsewhere = {});

  bool Help() const { return help_; }
  bool Version() const { return version_; }
  // Whether an option (a flag, or one with a value) was given.
  bool Has(const std::string& name) const { return given_.contains(name); }
  // The value of an option, none when it was not given.
  std::optional<std::string> Value(const std::string& name) const;
  const std::vector<std::string>& Operands() const { return operands_; }

 private:
  std::map<std::string, std::string> given_;
  std::vector<std::string> operands_;
  bool help_ = false, version_ = false;
};
