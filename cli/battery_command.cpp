/*
 * Turns the words of the battery command into a run of the lab's battery and an exit status.
 * BatteryCommand gives the runner the option list, the help text and the RunBattery of this file.
 * That function reads the options and opens the sources first, so a refused command line ends
 * before any test starts, and then either lists the tiers or calls the lab's RunBattery overload.
 * Text output appears length by length while the run goes on; JSON and CSV are written once it has
 * ended.
 */
#include "cli/battery_command.h"

#include <cctype>
#include <memory>
#include <ostream>
#include <system_error>

#include "cli/exit_status.h"
#include "cli/worker_error.h"
#include "cli/lab_options.h"
#include "lab/battery_output.h"
#include "lab/battery_run.h"
#include "lab/lab_errors.h"
#include "lab/integer_text.h"
#include "parallel/progress.h"
#include "platform/error_text.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kMaxSize = uint64_t{1} << 60;

const TOptionSpec kTierOption{"--tier", "quick, standard or deep"};
// Has no name because --start and --until share it: only its value text is used, in their specs
// and in the message of SizeOption.
const TOptionSpec kSizeValue{"", "a size from 16 bytes to 1024P: bytes, or a number with K, M, G, "
                                 "T or P (binary units), such as 64K or 1G"};

// What the command line asks for. Zero jobs means that --jobs was not given, since the option
// itself starts at 1. tierGiven tells an explicit --tier standard from the default, which matters
// to --list: it shows one tier when given and all of them otherwise.
struct TBatteryOptions {
  TBatteryParams params;
  std::vector<TSourceSpec> sources;
  TStreamFormat stream;
  TOutputFormat format = TOutputFormat::Text;
  unsigned jobs = 0;
  bool progress = false, list = false, tierGiven = false;
};

// Adds the battery's limits to what ParseSize accepts: 1024P is 2^10 * 2^50 = 2^60 and just
// passes, while 15 is a valid size but too short.
uint64_t SizeOption(const std::string& name, const std::string& text) {
  const std::optional<uint64_t> size = ParseSize(text);
  if (!size || *size < 16 || *size > kMaxSize) throw TUsageError(name + " takes " + kSizeValue.value);
  return *size;
}

std::vector<TOptionSpec> BatteryOptions() {
  return {kTierOption,
          {"--list", ""},
          kLevelOption,
          {"--start", kSizeValue.value},
          {"--until", kSizeValue.value},
          kWordOption,
          kTextOption,
          kFormatOption,
          IntegerOptionSpec("--jobs", 1, 4096),
          {"--progress", ""}};
}

// The tier is looked up before the --list branch, so a wrong tier name is refused there too. With
// --list the function returns early and leaves the run's options at their defaults. The sources
// must be read before the stream format, which depends on them.
TBatteryOptions ReadBatteryOptions(const TCommandLine& line) {
  TBatteryOptions options;
  options.list = line.Has("--list");
  options.progress = line.Has("--progress");
  const std::optional<std::string> tier = line.Value(kTierOption.name);
  options.tierGiven = tier.has_value();
  options.params.tier = FindBatteryTier(tier.value_or("standard"));
  if (options.params.tier == nullptr)
    throw TUsageError(kTierOption.name + " takes " + kTierOption.value);
  if (options.list) {
    if (!line.Operands().empty()) throw TUsageError("--list takes no sources");
    return options;
  }
  if (const std::optional<Extended> level = ReadLevel(line)) options.params.level = *level;
  if (const auto start = line.Value("--start")) options.params.start = SizeOption("--start", *start);
  if (const auto until = line.Value("--until")) options.params.until = SizeOption("--until", *until);
  if (const auto jobs = line.Value("--jobs"))
    options.jobs = static_cast<unsigned>(IntegerOption("--jobs", *jobs, 1, 4096));
  options.format = ReadFormat(line);
  options.sources = ReadSources("battery", line.Operands());
  options.stream = ReadStreamFormat(line, options.sources);
  return options;
}

// kExitSourceFails when a source fails, else kExitSuccess.
int VerdictStatus(const TBatteryRun& run) {
  for (const TBatterySource& source : run.sources)
    if (source.failedAt) return kExitSourceFails;
  return kExitSuccess;
}

}  // namespace

std::optional<uint64_t> ParseSize(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Nineteen digits stay below 10^19 and so below 2^64; a longer run of digits is refused, leading
  // zeros included.
  if (digits == 0 || digits > 19) return std::nullopt;
  const std::optional<TInt128> number = ParseInteger64(text.substr(0, digits));
  std::string unit;
  for (char c : text.substr(digits)) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int shift = 0;
  if (!unit.empty()) {
    const std::string kUnits = "KMGTP";
    const size_t at = kUnits.find(unit[0]);
    const std::string rest = unit.substr(1);
    // After the unit letter only nothing, B or IB may follow, in any case: 3MiB passes, 1MM does
    // not.
    if (at == std::string::npos || !(rest.empty() || rest == "B" || rest == "IB"))
      return std::nullopt;
    shift = 10 * static_cast<int>(at + 1);
  } 
  // Refuses a number whose top bits the shift would push out of 64. For 16384P the shift is 50,
  // and 16384 >> 14 is 1, so it is refused; 16P gives 0 and becomes 2^54.
  if (!number || (*number >> (64 - shift)) != 0) return std::nullopt;
  return static_cast<uint64_t>(*number) << shift;
}

namespace {

int RunBattery(const TCommandLine& commandLine, const TRunnerContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  TBatteryOptions options;
  // Owns the sources for the whole run; the vector below only points into it, so this one must
  // outlive the battery.
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  // Flushes after each line, so that a reader at the other end of a pipe sees a length as soon as
  // it is judged.
  const TLineSink sink = [&out](const std::string& line) { out << line << '\n' << std::flush; };
  const std::optional<int> refused = SetUpLabCommand([&] {
    options = ReadBatteryOptions(commandLine);
    if (options.list) return;
    opened = OpenSources(options.sources, options.stream, err);
    for (const std::unique_ptr<TValueSource>& source : opened) sources.push_back(source.get());
  }, err);
  if (refused) return *refused;
  if (options.list) {
    WriteBatteryTiers(options.tierGiven ? options.params.tier : nullptr, sink);
    return kExitSuccess;
  }

  TBatteryRun run;
  try {
    const bool text = options.format == TOutputFormat::Text;
    TBatteryControl control;
    control.jobs = options.jobs;
    std::optional<TProgressCounter> counter;
    std::optional<TProgressLine> line;
    // Output during the run goes through the progress line when there is one, so that the two do
    // not mix on a terminal.
    const auto above = [&line](const std::function<void()>& write) {
      if (line) line->WriteAbove(write);
      else write();
    };
    if (options.progress || context.stderrIsTerminal) {
      // The last length is the longest, and each source counts up to it: --until 8M with two
      // sources plans 16 MiB. The total is rounded up to whole MiB.
      const uint64_t planned = BatteryLengths(options.params).back() * sources.size();
      counter.emplace();
      line.emplace(*counter, (planned + kMiB - 1) / kMiB, kMiB, err, "MiB");
      // The battery reports a running total but the counter takes increments, so the lambda keeps
      // the total it last passed on.
      control.progress = [&counter, shown = uint64_t{0}](uint64_t done, uint64_t) mutable {
        counter->AddSamples(done - shown);
        // Divides before subtracting: going from 1.5 to 2.25 MiB counts 2 - 1 = 1, where dividing
        // the difference would give 0 and lose that MiB.
        counter->AddTrials(done / kMiB - shown / kMiB);
        shown = done;
      };
    }
    if (text)
      control.lengthDone = [&](const TBatteryRun& sofar) {
        above([&] {
          if (sofar.done.size() == 1) WriteBatteryHeader(sofar, sink);
          WriteBatteryLength(sofar, sofar.done.size() - 1, sink);
        });
      };
    run = RunBattery(options.params, sources, control);
    // The progress line must end before the results are written. When an exception leaves the
    // block, its destructor does the same before the error is printed.
    line.reset();
    switch (options.format) {
      case TOutputFormat::Text:
        // No length was finished, so lengthDone has not written the header yet.
        if (run.done.empty()) WriteBatteryHeader(run, sink);
        WriteBatterySummary(run, sink);
        break;
      case TOutputFormat::Json:
        out << BatteryJson(run) << '\n';
        break;
      case TOutputFormat::Csv:
        WriteBatteryCsv(run, sink);
        break;
    }
    out.flush();
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const std::system_error& error) {
    err << "error: " << ErrorBoxText(WorkerError(error, options.jobs)) << std::endl;
    return kExitRunFailed;
  } catch (const std::exception& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  // An interruption outranks the verdict: the status is 130 even if a source had already failed.
  return run.interrupted ? kInterruptedStatus : VerdictStatus(run);
}

}  // namespace

TRunnerCommand BatteryCommand() {
  return {"battery", "every test of a tier on one stream of each source, one answer",
          BatteryOptions, BatteryHelp, RunBattery};
}

std::string BatteryHelp() {
  return "Usage: rngchisq-cli battery [--tier quick|standard|deep] [OPTION]... SOURCE [SOURCE]\n"
         "       rngchisq-cli battery --list [--tier T]\n"
         "\n"
         "Every test of a tier on one stream of each source, one answer. Each test is one\n"
         "chi-square over all the data, whose p fails near 0 or near 1. A good source fails\n"
         "with probability at most L: Holm's correction over the tests, a p within 0.001 of 0\n"
         "or 1 that does not fail retested once on fresh data, and with --until the level split\n"
         "over the lengths.\n"
         "\nOptions of battery (before or after the sources):\n"
         "  --tier T        quick (a first look), standard (the default) or deep\n"
         "  --list          list the tiers' tests and options (of T alone with --tier)\n"
         "  --level L       the chance that a good source fails, at most (default 0.0001)\n"
         "  --until SIZE    judge at doubling lengths up to SIZE (64K, 1M, 1G, 1T), stopping\n"
         "                  at the first length a source fails\n"
         "  --start SIZE    the first length (default 1M with --until, else the tier's length)\n"
         "  --word W, --text LO..HI, --format F, --jobs J, --progress   as for test\n"
         "\nExit status: 0 every source passes, 3 a source fails, 1 the run could not be done, 2\n"
         "bad arguments, 130 stopped by Ctrl+C (after the last whole length).\n"
         "\nFor example:\n"
         "  $ rngchisq-cli battery --tier quick pcg64@1 randu@1\n";
}
