#include "cli/battery_command.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <memory>
#include <ostream>

#include "cli/exit_status.h"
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

struct TBatteryOptions {
  TBatteryParams params;
  std::vector<TSourceSpec> sources;
  TStreamFormat stream;
  TOutputFormat format = TOutputFormat::Text;
  unsigned jobs = 0;
  bool progress = false, list = false, help = false, tierGiven = false;
};

uint64_t SizeOption(const std::string& name, const std::string& text) {
  const std::optional<uint64_t> size = ParseSize(text);
  if (!size || *size < 16 || *size > kMaxSize)
    throw TLabArgumentError(name + " takes a size from 16 bytes to 1024P: bytes, or a number "
                            "with K, M, G, T or P (binary units), such as 64K or 1G");
  return *size;
}

TBatteryOptions ParseBattery(const std::vector<std::string>& args) {
  CLI::App app("rngchisq-cli battery", "battery");
  app.set_help_flag();
  std::string tier = "standard", level, start, until, word, text, format = "text", jobs;
  std::vector<std::string> sources;
  TBatteryOptions options;
  app.add_flag("-h,--help", options.help);
  app.add_flag("--list", options.list);
  app.add_option("sources", sources);
  app.add_option("--tier", tier);
  app.add_option("--level", level);
  app.add_option("--start", start);
  app.add_option("--until", until);
  app.add_option("--word", word);
  app.add_option("--text", text);
  app.add_option("--format", format);
  app.add_option("--jobs", jobs);
  app.add_flag("--progress", options.progress);
  try {
    app.parse(std::vector<std::string>(args.rbegin(), args.rend() - 1));
  } catch (const CLI::ParseError& error) {
    throw TLabArgumentError(error.what());
  }
  if (options.help) return options;
  options.tierGiven = app.count("--tier") > 0;
  options.params.tier = FindBatteryTier(tier);
  if (options.params.tier == nullptr)
    throw TLabArgumentError("--tier takes quick, standard or deep");
  if (options.list) {
    if (!sources.empty()) throw TLabArgumentError("--list takes no sources");
    return options;
  }
  if (!level.empty()) options.params.level = ParseLevel(level);
  if (!start.empty()) options.params.start = SizeOption("--start", start);
  if (!until.empty()) options.params.until = SizeOption("--until", until);
  if (!jobs.empty()) options.jobs = static_cast<unsigned>(IntegerOption("--jobs", jobs, 1, 4096));
  options.stream = ParseStreamFormat(word, text);
  options.format = ParseFormat(format);
  options.sources = ParseSources("battery", sources);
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
  if (digits == 0 || digits > 19) return std::nullopt;
  const std::optional<TInt128> number = ParseInteger64(text.substr(0, digits));
  std::string unit;
  for (char c : text.substr(digits)) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int shift = 0;
  if (!unit.empty()) {
    const std::string kUnits = "KMGTP";
    const size_t at = kUnits.find(unit[0]);
    const std::string rest = unit.substr(1);
    if (at == std::string::npos || !(rest.empty() || rest == "B" || rest == "IB"))
      return std::nullopt;
    shift = 10 * static_cast<int>(at + 1);
  } 
  if (!number || (*number >> (64 - shift)) != 0) return std::nullopt;
  return static_cast<uint64_t>(*number) << shift;
}

int RunBatteryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool stderrIsTerminal) {
  TBatteryOptions options;
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  const TLineSink sink = [&out](const std::string& line) { out << line << '\n' << std::flush; };
  try {
    options = ParseBattery(args);
    if (options.help) {
      out << BatteryUsage();
      return kExitSuccess;
    }
    if (options.list) {
      WriteBatteryTiers(options.tierGiven ? options.params.tier : nullptr, sink);
      return kExitSuccess;
    }
    opened = OpenSources(options.sources, options.stream, err);
    for (const std::unique_ptr<TValueSource>& source : opened) sources.push_back(source.get());
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabRunError& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }

  TBatteryRun run;
  try {
    const bool text = options.format == TOutputFormat::Text;
    TBatteryControl control;
    control.jobs = options.jobs;
    std::optional<TProgressCounter> counter;
    std::optional<TProgressLine> line;
    const auto above = [&line](const std::function<void()>& write) {
      if (line) line->WriteAbove(write);
      else write();
    };
    if (options.progress || stderrIsTerminal) {
      const uint64_t planned = BatteryLengths(options.params).back() * sources.size();
      counter.emplace();
      line.emplace(*counter, (planned + kMiB - 1) / kMiB, kMiB, err, "MiB");
      control.progress = [&counter, shown = uint64_t{0}](uint64_t done, uint64_t) mutable {
        counter->AddSamples(done - shown);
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
    line.reset();
    switch (options.format) {
      case TOutputFormat::Text:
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
  } catch (const std::exception& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  return run.interrupted ? kInterruptedStatus : VerdictStatus(run);
}

std::string BatteryUsage() {
  return "usage: rngchisq-cli battery [--tier quick|standard|deep] [options] SOURCE [SOURCE]\n"
         "       rngchisq-cli battery --list [--tier T]\n"
         "  battery      every test of a tier on one stream of each source, one answer\n"
         "options of battery (before or after the sources):\n"
         "  --tier T        quick (a first look), standard (the default) or deep\n"
         "  --list          list the tiers' tests and options (of T alone with --tier)\n"
         "  --level L       the chance that a good source fails, at most (default 0.0001)\n"
         "  --until SIZE    judge at doubling lengths up to SIZE (64K, 1M, 1G, 1T), stopping\n"
         "                  at the first length a source fails\n"
         "  --start SIZE    the first length (default 1M with --until, else the tier's length)\n"
         "  --word W, --text LO..HI, --format F, --jobs J, --progress   as for test\n"
         "Each test is one chi-square over all the data, whose p fails near 0 or near 1. A good\n"
         "source fails with probability at most L: Holm's correction over the tests, a p\n"
         "within 0.001 of 0 or 1 that does not fail retested once on fresh data, and with\n"
         "--until the level split over the lengths.\n";
}
