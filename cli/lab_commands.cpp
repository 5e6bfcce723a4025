#include "cli/lab_commands.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "cli/battery_command.h"
#include "cli/exit_status.h"
#include "cli/lab_options.h"
#include "lab/bit_window.h"
#include "lab/generators.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/lab_run.h"
#include "lab/merge.h"
#include "lab/sources.h"
#include "lab/test_catalogue.h"
#include "parallel/progress.h"
#include "platform/error_text.h"
#include "platform/interrupt.h"

namespace {

struct TLabOptions {
  TLabParams params;
  std::vector<TSourceSpec> sources;
  std::optional<TBitWindow> bits;  // the sources' values through a window
  TStreamFormat stream;
  TOutputFormat format = TOutputFormat::Text;
  bool detail = false;
  bool help = false;
  unsigned jobs = 0;  // one per core
  bool progress = false;
};

// The values of the options given for a test (a text each, empty when not given) as numbers.
std::map<std::string, Extended> TestOptionValues(const std::map<std::string, std::string>& given) {
  std::map<std::string, Extended> values;
  for (const auto& [name, text] : given) {
    if (text.empty()) continue;
    char* end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
      throw TLabArgumentError("--" + name + " takes a number");
    values[name] = value;
  }
  return values;
}

// K/M, 1 <= K <= M <= the run's trials.
void ParseSlice(const std::string& text, TLabParams& params) {
  const auto [index, count] = IntegerPair(text, "/");
  if (!index || !count || *index < 1 || *index > *count || *count > params.trials)
    throw TLabArgumentError("--slice takes K/M with 1 <= K <= M <= the trials (" +
                            std::to_string(params.trials) + ")");
  params.slice = TLabSlice{static_cast<uint32_t>(*index), static_cast<uint32_t>(*count)};
}

// How the run read its streams, as a part of a sliced run records it.
std::string StreamFormatText(const TStreamFormat& stream) {
  return stream.text ? "text " + IntegerText(stream.lo) + ".." + IntegerText(stream.hi)
                     : "word " + std::to_string(stream.wordBits);
}

// Writes the run's results in the format asked for.
void WriteRun(const TLabRun& run, TOutputFormat format, bool detail, std::ostream& out) {
  const TLineSink sink = [&out](const std::string& line) { out << line << '\n'; };
  switch (format) {
    case TOutputFormat::Text:
      WriteLabText(run, detail, sink);
      break;
    case TOutputFormat::Json:
      out << LabJson(run) << '\n';
      break;
    case TOutputFormat::Csv:
      WriteLabCsv(run, sink);
      break;
  }
  out.flush();
}

// kExitSourceFails when a source fails, else kExitSuccess.
int VerdictStatus(const TLabRun& run) {
  for (const TLabSourceResult& source : run.sources)
    if (source.verdict == TVerdict::Fail) return kExitSourceFails;
  return kExitSuccess;
}

TLabOptions ParseLabTest(const std::vector<std::string>& args) {
  CLI::App app("rngchisq-cli test", "test");
  app.set_help_flag();
  std::string viewText, bins, trials, samples, level, word, text, format = "text", jobs, slice,
      bits;
  std::vector<std::string> sources;
  bool help = false, detail = false, progress = false;
  app.add_flag("-h,--help", help);
  app.add_option("view", viewText);
  app.add_option("sources", sources);
  app.add_option("--bins", bins);
  app.add_option("--trials", trials);
  app.add_option("--samples", samples);
  app.add_option("--level", level);
  app.add_option("--word", word);
  app.add_option("--text", text);
  app.add_option("--format", format);
  app.add_flag("--detail", detail);
  app.add_option("--jobs", jobs);
  app.add_flag("--progress", progress);
  app.add_option("--slice", slice);
  app.add_option("--bits", bits);
  // The options of every test, by name; each test takes its own.
  std::map<std::string, std::string> testOptions;
  for (const TTestInfo& test : TestCatalogue())
    for (const TTestOption& option : test.options)
      if (option.name != "bins" && !testOptions.contains(option.name))
        app.add_option("--" + option.name, testOptions[option.name]);
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);  // without "test"
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    throw TLabArgumentError(error.what());
  }

  TLabOptions options;
  options.help = help;
  if (help) return options;
  options.detail = detail;
  // A part keeps them for merge --detail.
  options.params.keepCells = (detail && format == "json") || !slice.empty();
  options.progress = progress;
  if (!jobs.empty()) options.jobs = static_cast<unsigned>(IntegerOption("--jobs", jobs, 1, 4096));
  if (viewText.empty())
    throw TLabArgumentError("missing view or test: bins, pairs, triples, bytes or a test of "
                            "`rngchisq-cli tests` (see --help)");
  TLabParams& p = options.params;
  const std::optional<TLabView> view = ParseView(viewText);
  if (const TTestInfo* test = FindTest(viewText)) {
    p.test = test->name;
    if (!bins.empty()) testOptions["bins"] = bins;
    p.options = TestArgs(*test, TestOptionValues(testOptions));
  } else if (!view) {
    throw TLabArgumentError("unknown view or test '" + viewText +
                            "': use bins, pairs, triples, bytes or a test of "
                            "`rngchisq-cli tests`");
  } else {
    for (const auto& [name, value] : testOptions)
      if (!value.empty())
        throw TLabArgumentError("--" + name + " does not apply to the " + viewText + " view");
    p.view = *view;
  }
  if (!bits.empty()) {
    options.bits = ParseBitWindow(bits);
    if (!options.bits)
      throw TLabArgumentError("--bits takes LO..HI, bits 0 (the lowest) to 63 with LO <= HI");
  }
  if (!bins.empty() && p.test.empty()) {
    if (p.view == TLabView::Bytes)
      throw TLabArgumentError("--bins does not apply to the bytes view (256 cells)");
    p.bins = static_cast<uint32_t>(IntegerOption("--bins", bins, 2, 65536));
  }
  if (!trials.empty()) p.trials = static_cast<uint32_t>(IntegerOption("--trials", trials, 1, 1000000));
  if (!samples.empty())
    p.samples = IntegerOption("--samples", samples, 1, 4294967295u);
  if (!level.empty()) p.level = ParseLevel(level);
  options.stream = ParseStreamFormat(word, text);
  options.format = ParseFormat(format);
  if (!slice.empty()) {
    ParseSlice(slice, options.params);
    if (options.format != TOutputFormat::Json)
      throw TLabArgumentError("--slice writes a part for merge: add --format json");
  }
  options.sources = ParseSources("test", sources);
  return options;
}

// Lists the tests: name, sample, what it catches, and each option with its default.
void ListTests(std::ostream& out) {
  for (const TTestInfo& test : TestCatalogue()) {
    out << test.name << ": " << test.sample << "\n  catches " << test.catches << '\n';
    for (const TTestOption& option : test.options)
      out << "  --" << option.name << " (default " << TestOptionText(option, option.defaultValue)
          << "): " << option.help << '\n';
  }
  out << "Every test takes the options of the views (--trials, --samples, --level, --bits, "
         "--format, --detail, --jobs, --slice).\n";
}

// Lists the catalogue: name, range and description, aligned.
void ListGenerators(std::ostream& out) {
  size_t nameWidth = 0, rangeWidth = 0;
  std::vector<std::string> ranges;
  for (const TGeneratorInfo& info : GeneratorCatalogue()) {
    ranges.push_back(IntegerText(info.range.min) + ".." + IntegerText(info.range.Max()));
    nameWidth = std::max(nameWidth, info.name.size());
    rangeWidth = std::max(rangeWidth, ranges.back().size());
  }
  for (size_t i = 0; i < GeneratorCatalogue().size(); ++i) {
    const TGeneratorInfo& info = GeneratorCatalogue()[i];
    out << info.name << std::string(nameWidth + 2 - info.name.size(), ' ') << ranges[i]
        << std::string(rangeWidth + 2 - ranges[i].size(), ' ') << info.description << '\n';
  }
}

int RunLabTest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool stderrIsTerminal) {
  TLabOptions options;
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  try {
    options = ParseLabTest(args);
    if (options.help) {
      out << LabUsage();
      return kExitSuccess;
    }
    for (const TSourceSpec& spec : options.sources)
      if (options.params.slice && spec.kind == TSourceSpec::TKind::Generator && !spec.seed)
        throw TLabArgumentError("--slice needs the seed of every generator (" + spec.text +
                                "@SEED), so that the parts belong to one run");
    opened = OpenSources(options.sources, options.stream, err);
    for (std::unique_ptr<TValueSource>& source : opened) {
      if (options.bits) source = OpenBitWindow(std::move(source), *options.bits);
      sources.push_back(source.get());
    }
    CheckLabParams(options.params, sources);
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabRunError& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }

  TLabRun run;
  try {
    TLabControl control;
    control.jobs = options.jobs;
    std::optional<TProgressCounter> counter;
    std::optional<TProgressLine> line;
    if (options.progress || stderrIsTerminal) {
      const TTrialRange trials = options.params.slice
                                     ? SliceTrials(options.params.trials, *options.params.slice)
                                     : TTrialRange{0, options.params.trials};
      const uint64_t perTrial = options.params.samples * sources.size();
      counter.emplace();
      line.emplace(*counter, trials.count, perTrial, err);
      control.progress = [&counter, perTrial, shown = uint32_t{0}](uint32_t done,
                                                                   uint32_t) mutable {
        counter->AddTrials(done - shown);
        counter->AddSamples(uint64_t{done - shown} * perTrial);
        shown = done;
      };
    }
    run = RunLab(options.params, sources, control);
  } catch (const EInterrupted&) {
    return kInterruptedStatus;
  } catch (const std::exception& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  run.streamFormat = StreamFormatText(options.stream);
  WriteRun(run, options.format, options.detail, out);
  return VerdictStatus(run);
}

// merge [--format F] [--detail] PART...: the parts of a sliced run printed as the whole run.
int RunLabMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app("rngchisq-cli merge", "merge");
  app.set_help_flag();
  std::string format = "text";
  std::vector<std::string> paths;
  bool detail = false;
  app.add_option("parts", paths);
  app.add_option("--format", format);
  app.add_flag("--detail", detail);
  std::vector<TLabPart> parts;
  TOutputFormat outputFormat = TOutputFormat::Text;
  try {
    app.parse(std::vector<std::string>(args.rbegin(), args.rend() - 1));
    outputFormat = ParseFormat(format);
    if (paths.empty()) throw TLabArgumentError("merge takes the parts of one run: PART...");
  } catch (const CLI::ParseError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  }
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      err << "error: cannot read " << path << ": " << std::strerror(errno) << '.' << std::endl;
      return kExitRunFailed;
    }
    parts.push_back({path, text.str()});
  }
  TLabRun run;
  try {
    run = MergeLabParts(parts);
    if (!detail || outputFormat != TOutputFormat::Json)
      for (TLabSourceResult& source : run.sources) source.trialCells.clear();
  } catch (const TLabArgumentError& error) {
    err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  }
  WriteRun(run, outputFormat, detail, out);
  return VerdictStatus(run);
}

}  // namespace

bool IsLabCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "generators" || args[0] == "tests" || args[0] == "test" ||
                           args[0] == "merge" || args[0] == "battery");
}

int RunLabCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool stderrIsTerminal) {
  if (args[0] == "test") return RunLabTest(args, out, err, stderrIsTerminal);
  if (args[0] == "merge") return RunLabMerge(args, out, err);
  if (args[0] == "battery") return RunBatteryCommand(args, out, err, stderrIsTerminal);
  if (args[0] == "tests") {
    if (args.size() > 1) {
      err << "error: tests takes no arguments" << std::endl;
      return kExitBadArguments;
    }
    ListTests(out);
    return kExitSuccess;
  }
  if (args.size() > 1) {
    err << "error: generators takes no arguments" << std::endl;
    return kExitBadArguments;
  }
  ListGenerators(out);
  return kExitSuccess;
}

std::string LabUsage() {
  return "usage: rngchisq-cli generators\n"
         "       rngchisq-cli tests\n"
         "       rngchisq-cli test VIEW|TEST [options] SOURCE [SOURCE]\n"
         "  generators   list the named generators with their ranges\n"
         "  tests        list the tests beyond the views, their options and what they catch\n"
         "  test         chi-square tests of one or two sources side by side\n"
         "views:\n"
         "  bins     one value into one of B bins\n"
         "  pairs    two successive values into B^2 cells (B up to 4096)\n"
         "  triples  three successive values into B^3 cells (B up to 256)\n"
         "  bytes    the bytes of the raw output into 256 cells\n"
         "sources:\n"
         "  NAME@SEED    a named generator with a decimal seed (NAME alone: seed from the clock)\n"
         "  PATH         a binary file of little-endian words\n"
         "  -            standard input\n"
         "options of test (before or after the sources):\n"
         "  --bins B        bins per value, 2 to 65536 (default 10)\n"
         "  --bits LO..HI   take bits LO to HI (0 the lowest) of each value's offset from the\n"
         "                  source's minimum as the value (a source of 2^k values)\n"
         "  --NAME VALUE    a test's option (see tests)\n"
         "  --trials T      trials, 1 to 1000000 (default 100)\n"
         "  --samples N     samples per trial, 1 to 4294967295 (default 100000)\n"
         "  --level L       a source fails when a second-level p is below L (default 0.0001)\n"
         "  --word W        bits per word of a binary stream: 8, 16, 32 or 64 (default 32)\n"
         "  --text LO..HI   streams are text, one integer in LO..HI per line\n"
         "  --format F      text, json or csv (default text)\n"
         "  --detail        one line per trial\n"
         "  --jobs J        workers, 1 to 4096 (default: one per core)\n"
         "  --progress      a progress line on stderr (the default when stderr is a terminal)\n"
         "  --slice K/M     run only the K-th of M equal blocks of trials and write it as a part\n"
         "                  for merge (with --format json; every generator needs its seed)\n"
         "       rngchisq-cli merge [--format F] [--detail] PART...\n"
         "  merge        the parts of a sliced run (any order) printed as the whole run prints\n" +
         BatteryUsage() +
         "Exit status: 0 every source passes, 3 a source fails, 1 the run could not be done,\n"
         "2 bad arguments; 130 after Ctrl+C.\n";
}
