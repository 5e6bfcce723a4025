/*
 * Splits a command's words into options and operands in one pass, after a first pass that looks
 * only for help and version. Names are checked against the command's specs, but values are kept as
 * text: a command converts them afterwards, integers through IntegerOption. Errors are thrown as
 * TUsageError at the first bad word.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "lab/integer_text.h"
#include "platform/error_text.h"
#include "platform/nearest_names.h"

std::string IntegerRange(uint64_t min, uint64_t max) {
  return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

TOptionSpec IntegerOptionSpec(const std::string& name, uint64_t min, uint64_t max) {
  return {name, IntegerRange(min, max)};
}

uint64_t IntegerOption(const std::string& name, const std::string& text, uint64_t min,
                       uint64_t max, const std::string& note) {
  const std::optional<TInt128> value = ParseInteger64(text);
  // Compares before narrowing to 64 bits, so a value outside the range is refused and cannot wrap
  // into it.
  if (!value || *value < min || *value > max)
    throw TUsageError(name + " takes " + IntegerRange(min, max) + note);
  return static_cast<uint64_t>(*value);
}

TCommandLine::TCommandLine(const std::string& command, const std::vector<std::string>& words,
                           const std::vector<TOptionSpec>& options,
                           const std::vector<std::string>& elsewhere) {
  // Help and the version answer whatever else the line holds.
  for (const std::string& word : words) {
    // Words after "--" are operands, so a file named --help can still be given there.
    if (word == "--") break;
    help_ = help_ || word == "-h" || word == "--help";
    version_ = version_ || word == "--version";
  }
  // Leaves the options and operands empty, so a caller has to ask Help() and Version() before it
  // reads them.
  if (help_ || version_) return;
  bool optionsEnd = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" is an operand: it stands for standard input.
    if (optionsEnd || word == "-" || !word.starts_with("-")) {
      operands_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
      continue;
    }
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto spec = std::find_if(options.begin(), options.end(),
                                   [&](const TOptionSpec& o) { return o.name == name; });
    if (spec == options.end()) {
      // An option known to another command gets its own message, as a nearest name would mislead
      // here.
      if (std::find(elsewhere.begin(), elsewhere.end(), name) != elsewhere.end())
        throw TUsageError(name + " does not apply to " + command);
      std::vector<std::string> names = {"--help", "--version"};
      for (const TOptionSpec& o : options) names.push_back(o.name);
      throw TUsageError("unknown option '" + EscapedText(name) + "' of " + command +
                        "; nearest: " + NearestNames(name, names, 1).front() +
                        " (see rngchisq-cli " + command + " --help)");
    }
    if (given_.contains(name)) throw TUsageError(name + " is given twice");
    if (spec->value.empty()) {
      if (equals != std::string::npos) throw TUsageError(name + " takes no value");
      given_[name] = "";
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // Takes the next word whatever it starts with, so --level -1 reads -1 as the value; the
      // increment keeps the loop from reading it again.
      value = words[++i];
    }
    // Covers both --tier at the end of the line and --tier= with nothing after it.
    if (value.empty()) throw TUsageError(name + " takes " + spec->value);
    given_[name] = value;
  }
}

std::optional<std::string> TCommandLine::Value(const std::string& name) const {
  const auto at = given_.find(name);
  if (at == given_.end()) return std::nullopt;
  return at->second;
}
