/*
 * Turns the words after the program's name into a TCliOptions or a single error line, and holds
 * the usage and version texts. The first word picks the command; the words after it are read left
 * to right, and the first one at fault ends the parse with error set. By then options may already
 * hold the command and earlier values, so a caller has to look at error before using them. Bounded
 * 32-bit options go through kIntegerOptions, while --progress and the two seeds have branches of
 * their own.
 */
#include "cli/procedure_options.h"

#include <charconv>
#include <limits>
#include <optional>

#include "cli/lab_commands.h"

namespace {

// One row per option stored in an int32_t. The member pointer lets a single loop check and store
// whichever field the row names, so a new option of this kind needs only a new row and its usage
// line.
struct TIntegerOption {
  const char* name;
  int32_t TCliOptions::*field;
  int32_t min, max;
  bool digitsOrQuantiles;  // false: quantiles only
  const char* beyond = "";  // added to the range error: where larger values are served
};

constexpr TIntegerOption kIntegerOptions[] = {
    {"--trials", &TCliOptions::trials, 1, 1000000, true},
    {"--samples", &TCliOptions::samples, 2, 2147483647, true},
    {"--bins", &TCliOptions::bins, 2, kQuantileBinsMax, false,
     " (for more bins use rngchisq-cli test bins)"},
    {"--jobs", &TCliOptions::jobs, 1, 4096, true},
};

// Accepts text only if the whole of it is one decimal number that fits T. The ptr check rejects
// trailing characters, as in "12x", and ec rejects overflow, as 18446744073709551616 does for
// uint64_t. from_chars takes no leading space or plus sign, and a minus sign only for signed T.
template <class T>
std::optional<T> ParseDecimal(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<TCliCommand> ParseCommand(const std::string& word) {
  if (word == "demo") return TCliCommand::Demo;
  if (word == "dice") return TCliCommand::Dice;
  if (word == "digits") return TCliCommand::Digits;
  if (word == "quantiles") return TCliCommand::Quantiles;
  return std::nullopt;
}

// Bounds are unsigned so that the full --seed64 range can be printed; a negative minimum in the
// table would wrap to a huge number here.
std::string RangeText(const char* name, uint64_t min, uint64_t max) {
  return std::string(name) + " takes an integer from " + std::to_string(min) + " to " +
         std::to_string(max);
}

}  // namespace

std::string CliUsage() {
  // The limits and defaults are written out by hand, so a change to kIntegerOptions,
  // kQuantileBinsMax or the TCliOptions defaults has to be repeated in this text.
  return "usage: rngchisq-cli demo | dice | digits | quantiles [options]\n"
         "       rngchisq-cli --help | --version\n"
         "  demo       the chi-square demonstration\n"
         "  dice       the dice example\n"
         "  digits     the single-digit distribution test\n"
         "  quantiles  the quantile distribution test\n"
         "options of digits and quantiles:\n"
         "  --trials T   number of trials, 1 to 1000000 (default 10)\n"
         "  --samples N  samples per trial, 2 to 2147483647 (default 10000)\n"
         "  --seed32 S   state of the platform's 32-bit generator, 0 to 4294967295\n"
         "  --seed64 S   state of the 64-bit generator, 0 to 18446744073709551615\n"
         "  --jobs J     workers, 1 to 4096 (default: one per core; 1 draws on one thread)\n"
         "  --progress   a progress line on stderr (the default when stderr is a terminal)\n"
         "option of quantiles:\n"
         "  --bins B     number of bins, 2 to 777 (default 10)\n"
         "               (more bins: rngchisq-cli test bins)\n"
         "Without a seed the run seeds from the clock and prints the seeds on stderr.\n"
         "\nThe generator lab:\n" +
         LabUsage();
}

std::string CliVersion() { return "rngchisq-cli " RNGCHISQ_VERSION "\n"; }

TCliParse ParseCommandLine(const std::vector<std::string>& args) {
  TCliParse result;
  TCliOptions& options = result.options;
  if (args.empty()) {
    result.error = "missing command: demo, dice, digits or quantiles (see --help)";
    return result;
  }
  // The untouched result already means help, because command starts as TCliCommand::Help.
  if (args[0] == "--help" || args[0] == "-h") return result;
  if (args[0] == "--version") {
    options.command = TCliCommand::Version;
    return result;
  }
  const std::optional<TCliCommand> command = ParseCommand(args[0]);
  if (!command) {
    result.error = "unknown command '" + args[0] + "': use demo, dice, digits or quantiles";
    return result;
  }
  options.command = *command;
  const bool generatorTest =
      options.command == TCliCommand::Digits || options.command == TCliCommand::Quantiles;

  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Help wins only over what follows it: "digits --trials 0 --help" has already returned the
    // range error.
    if (name == "--help" || name == "-h") {
      options.command = TCliCommand::Help;
      return result;
    }
    if (name == "--progress") {
      if (!generatorTest) {
        result.error = name + " does not apply to " + args[0];
        return result;
      }
      options.progress = true;
      continue;
    }
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    bool known = false;
    for (const TIntegerOption& option : kIntegerOptions) {
      if (name != option.name) continue;
      known = true;
      const bool applies =
          option.digitsOrQuantiles ? generatorTest : options.command == TCliCommand::Quantiles;
      if (!applies) {
        result.error = name + " does not apply to " + args[0];
        return result;
      }
      // Parsing in 64 bits lets 2147483648 arrive intact and fail the range check; the cast below
      // then cannot lose anything.
      const std::optional<int64_t> parsed = ParseDecimal<int64_t>(value);
      if (!hasValue || !parsed || *parsed < option.min || *parsed > option.max) {
        result.error = RangeText(option.name, option.min, option.max) + option.beyond;
        return result;
      }
      options.*option.field = static_cast<int32_t>(*parsed);
    }
    if (name == "--seed32" || name == "--seed64") {
      known = true;
      if (!generatorTest) {
        result.error = name + " does not apply to " + args[0];
        return result;
      }
      // Seeds are kept out of the table because their limits exceed int32_t. The unsigned parse
      // also turns away "-1".
      const std::optional<uint64_t> parsed = ParseDecimal<uint64_t>(value);
      if (name == "--seed32") {
        if (!hasValue || !parsed || *parsed > std::numeric_limits<uint32_t>::max()) {
          result.error = RangeText("--seed32", 0, std::numeric_limits<uint32_t>::max());
          return result;
        }
        options.seeds.seed32 = static_cast<uint32_t>(*parsed);
      } else {
        if (!hasValue || !parsed) {
          result.error = RangeText("--seed64", 0, std::numeric_limits<uint64_t>::max());
          return result;
        }
        options.seeds.seed64 = *parsed;
      }
    }
    if (!known) {
      result.error = "unknown option '" + name + "' (see --help)";
      return result;
    }
    // Skips the value just read; the loop's own increment then passes the next name. Options
    // without a value must continue before this point, as --progress does, or the word after them
    // would be lost.
    ++i;
  }
  return result;
}
