/*
 * Turns a command line into a statistical run over number sources, and its outcome into printed
 * results and an exit status. A test run goes in a fixed order: options are parsed into one
 * struct, sources are opened and perhaps wrapped in a bit window, the parameters are checked
 * against them, and then the run starts. Merging rebuilds the same result type from saved parts
 * instead, so both paths share one writer and one verdict rule. Results are written only after the
 * run has succeeded; errors and progress go to the error stream.
 */
#include "cli/lab_commands.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "cli/exit_status.h"
#include "cli/help_texts.h"
#include "cli/lab_options.h"
#include "cli/worker_error.h"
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

// Used both for the option's description and for the check in ReadTestOptions, so the two cannot
// drift apart.
constexpr uint32_t kMaxJobs = 4096;

// What ReadTestOptions gathers for RunTest. The params part goes on to the lab run; the rest
// decides how sources are opened, how many workers run and how results are printed.
struct TLabOptions {
  TLabParams params;
  std::vector<TSourceSpec> sources;
  std::optional<TBitWindow> bits;  // the sources' values through a window
  TStreamFormat stream;
  TOutputFormat format = TOutputFormat::Text;
  bool detail = false;
  unsigned jobs = 0;  // one per core
  bool progress = false;
};

const TOptionSpec kDetailOption{"--detail", ""};
// The value text also ends up in the usage error of ParseSlice, which appends the actual trial
// count in brackets, as in "<= the trials (3)".
const TOptionSpec kSliceOption{"--slice", "K/M with 1 <= K <= M <= the trials"};
const TOptionSpec kBitsOption{"--bits", "LO..HI, bits 0 (the lowest) to 63 with LO <= HI"};

// The fixed options come first and a test's option is added only if its name is not there yet. So
// a test's own bins option falls under the --bins above, and a name that several tests share, such
// as classes, is listed once.
std::vector<TOptionSpec> TestOptions() {
  std::vector<TOptionSpec> options = {IntegerOptionSpec("--bins", kLabMinBins, ViewFacts(TLabView::Bins).maxBins),
          IntegerOptionSpec("--trials", 1, kLabMaxTrials),
          IntegerOptionSpec("--samples", 1, kLabMaxSamples),
          kLevelOption,
          kWordOption,
          kTextOption,
          kFormatOption,
          kDetailOption,
          IntegerOptionSpec("--jobs", 1, kMaxJobs),
          {"--progress", ""},
          kSliceOption,
          kBitsOption};
  // The options of every test, by name; each test takes its own.
  for (const TTestInfo& test : TestCatalogue())
    for (const TTestOption& option : test.options)
      if (std::none_of(options.begin(), options.end(),
                       [&](const TOptionSpec& o) { return o.name == "--" + option.name; }))
        options.push_back({"--" + option.name, "a number"});
  return options;
}

// The values of the test options given (a text each) as numbers.
std::map<std::string, Extended> TestOptionValues(const std::map<std::string, std::string>& given) {
  // The whole text has to be a finite number: "3x" stops the conversion before its end, while
  // "inf" and an overflowing "1e999999" convert to infinity, and all three are refused. Ranges are
  // not looked at here.
  std::map<std::string, Extended> values;
  for (const auto& [name, text] : given) {
    char* end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
      throw TUsageError("--" + name + " takes a number");
    values[name] = value;
  }
  return values;
}

std::vector<TOptionSpec> MergeOptions() { return {kFormatOption, kDetailOption}; }

std::vector<TOptionSpec> NoOptions() { return {}; }

// Writes the run's results in the format asked for.
void WriteRun(const TLabRun& run, TOutputFormat format, bool detail, std::ostream& out) {
  // The text and CSV writers hand over one line at a time without its line end, which is added
  // here; the JSON comes as a single string.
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
  // One failing source is enough, whatever the other one gives.
  for (const TLabSourceResult& source : run.sources)
    if (source.verdict == TVerdict::Fail) return kExitSourceFails;
  return kExitSuccess;
}

// K/M, 1 <= K <= M <= the run's trials.
TLabSlice ParseSlice(const std::string& text, uint32_t trials) {
  // Without a slash both numbers stay empty and the check below refuses the text. With 3 trials,
  // 2/4 fails because 4 > 3, and 0/2 because K starts at 1. Since K <= M <= trials holds
  // afterwards, both casts to 32 bits keep their values.
  const size_t at = text.find('/');
  const std::optional<TInt128> index =
      at == std::string::npos ? std::nullopt : ParseInteger64(text.substr(0, at));
  const std::optional<TInt128> count =
      at == std::string::npos ? std::nullopt : ParseInteger64(text.substr(at + 1));
  if (!index || !count || *index < 1 || *index > *count || *count > trials)
    throw TUsageError(kSliceOption.name + " takes " + kSliceOption.value + " (" +
                      std::to_string(trials) + ")");
  return TLabSlice{static_cast<uint32_t>(*index), static_cast<uint32_t>(*count)};
}

// Reads and checks what the command line alone can tell, throwing TUsageError at the first fault.
// Whether the parameters suit the sources is left to CheckLabParams, which needs them opened.
TLabOptions ReadTestOptions(const TCommandLine& line) {
  TLabOptions options;
  options.detail = line.Has("--detail");
  // A part keeps them for merge --detail.
  options.params.keepCells =
      (options.detail && line.Value("--format") == "json") || line.Has("--slice");
  options.progress = line.Has("--progress");
  if (const auto jobs = line.Value("--jobs"))
    options.jobs = static_cast<unsigned>(IntegerOption("--jobs", *jobs, 1, kMaxJobs));
  const std::vector<std::string>& operands = line.Operands();
  if (operands.empty())
    throw TUsageError("missing view or test: bins, pairs, triples, bytes or a test of "
                      "`rngchisq-cli tests` (see --help)");
  TLabParams& p = options.params;
  std::map<std::string, std::string> testOptions;
  // Collects the options of every test, not just the chosen one, so that an option given to the
  // wrong test or to a view is refused below rather than ignored. The bins option is left out
  // because views take --bins too; it is added once a test is known.
  for (const TTestInfo& test : TestCatalogue())
    for (const TTestOption& option : test.options)
      if (option.name != "bins")
        if (const auto value = line.Value("--" + option.name)) testOptions[option.name] = *value;
  const std::optional<TLabView> view = ParseView(operands[0]);
  // Tests are looked up before views, so a name found in both would run the test.
  if (const TTestInfo* test = FindTest(operands[0])) {
    p.test = test->name;
    if (const auto bins = line.Value("--bins")) testOptions["bins"] = *bins;
    p.options = TestArgs(*test, TestOptionValues(testOptions));
  } else if (!view) {
    throw TUsageError("unknown view or test '" + EscapedText(operands[0]) +
                      "': use bins, pairs, triples, bytes or a test of `rngchisq-cli tests`");
  } else {
    // Any entry here is an error, so the loop throws on its first pass. The map is sorted, so with
    // both --to and --classes given the message names --classes.
    for (const auto& [name, value] : testOptions)
      throw TUsageError("--" + name + " does not apply to the " + operands[0] + " view");
    p.view = *view;
  }
  if (const auto bits = line.Value("--bits")) {
    options.bits = ParseBitWindow(*bits);
    if (!options.bits) throw TUsageError(kBitsOption.name + " takes " + kBitsOption.value);
  }
  // For a test, --bins has already gone into its options above, so only views read it here. The
  // limit is that of the bins view; the tighter ones of pairs and triples are not applied at this
  // point.
  if (const auto bins = p.test.empty() ? line.Value("--bins") : std::nullopt) {
    if (p.view == TLabView::Bytes)
      throw TUsageError("--bins does not apply to the bytes view (256 cells)");
    p.bins = static_cast<uint32_t>(
        IntegerOption("--bins", *bins, kLabMinBins, ViewFacts(TLabView::Bins).maxBins));
  }
  if (const auto trials = line.Value("--trials"))
    p.trials = static_cast<uint32_t>(IntegerOption("--trials", *trials, 1, kLabMaxTrials));
  if (const auto samples = line.Value("--samples"))
    p.samples = IntegerOption("--samples", *samples, 1, kLabMaxSamples);
  if (const std::optional<Extended> level = ReadLevel(line)) p.level = *level;
  options.format = ReadFormat(line);
  // Has to follow --trials and --format: M is compared with the final trial count, which is the
  // default if none was given, and a part can only be written as JSON.
  if (const auto slice = line.Value("--slice")) {
    p.slice = ParseSlice(*slice, p.trials);
    if (options.format != TOutputFormat::Json)
      throw TUsageError("--slice writes a part for merge: add --format json");
  }
  // The first operand was the view or test; all others are sources. If none follow, ReadSources
  // gets an empty list.
  options.sources = ReadSources("test", {operands.begin() + 1, operands.end()});
  options.stream = ReadStreamFormat(line, options.sources);
  return options;
}

// Lists the catalogue: name, range and description, aligned.
void ListGenerators(std::ostream& out) {
  // Two passes: the first finds the widest name and range, the second pads to them. The widest
  // entry still gets two spaces after it, and since no entry exceeds the maximum, the unsigned
  // subtractions cannot wrap.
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

// Sets up, runs, writes, in that order. A setup failure returns the status chosen by
// SetUpLabCommand, and a failed or interrupted run returns before WriteRun, so standard output
// then stays empty.
int RunTest(const TCommandLine& commandLine, const TRunnerContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  TLabOptions options;
  // The first vector owns the sources and the second borrows them for the lab. Both live outside
  // the setup lambda because RunLab reads from them after it has returned.
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  const std::optional<int> refused = SetUpLabCommand([&] {
    options = ReadTestOptions(commandLine);
    // Checked before any source is opened. Each part is its own process, and a generator without a
    // seed would get a different one in each, so the parts could not be joined.
    for (const TSourceSpec& spec : options.sources)
      if (options.params.slice && spec.kind == TSourceSpec::TKind::Generator && !spec.seed)
        throw TUsageError("--slice needs the seed of every generator (" + spec.text +
                          "@SEED), so that the parts belong to one run");
    opened = OpenSources(options.sources, options.stream, err);
    for (std::unique_ptr<TValueSource>& source : opened) {
      // The window takes over the source and replaces it in the owning vector. The raw pointer is
      // taken only afterwards; taken earlier, it would bypass the window and deliver whole values.
      if (options.bits) source = OpenBitWindow(std::move(source), *options.bits);
      sources.push_back(source.get());
    }
    CheckLabParams(options.params, sources);
  }, err);
  if (refused) return *refused;

  TLabRun run;
  try {
    TLabControl control;
    control.jobs = options.jobs;
    // The line refers to the counter, so it is declared later and destroyed first. Both live
    // inside the try block, so they are gone before a handler below writes its message to the same
    // stream.
    std::optional<TProgressCounter> counter;
    std::optional<TProgressLine> line;
    // On a terminal the progress line appears even without --progress; the option is for
    // redirected error output.
    if (options.progress || context.stderrIsTerminal) {
      const TTrialRange trials = options.params.slice
                                     ? SliceTrials(options.params.trials, *options.params.slice)
                                     : TTrialRange{0, options.params.trials};
      // Every source draws its own samples in each trial: 20000 samples from two sources count as
      // 40000.
      const uint64_t perTrial = options.params.samples * sources.size();
      counter.emplace();
      line.emplace(*counter, trials.count, perTrial, err);
      // The callback receives a running total while the counter wants increments, so the last
      // total is kept between calls: totals of 3 and then 5 add 3 and then 2. The total must not
      // go down, as the difference is unsigned.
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
  } catch (const std::system_error& error) {
    // This handler has to stand before the one for std::exception, its base class, which would
    // otherwise catch the error and lose the message built from the number of jobs.
    err << "error: " << ErrorBoxText(WorkerError(error, options.jobs)) << std::endl;
    return kExitRunFailed;
  } catch (const std::exception& error) {
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  WriteRun(run, options.format, options.detail, out);
  // A slice is not a verdict: its part is written, and merge judges the whole run.
  return options.params.slice ? kExitSuccess : VerdictStatus(run);
}

// merge [--format F] [--detail] PART...: the parts of a sliced run printed as the whole run.
int RunMerge(const TCommandLine& line, const TRunnerContext& context) {
  // Usage errors here are thrown outside the try block and so leave this function, while faults in
  // the parts themselves are turned into a status below.
  const TOutputFormat format = ReadFormat(line);
  if (line.Operands().empty()) throw TUsageError("merge takes the parts of one run: PART...");
  std::vector<TLabPart> parts;
  TLabRun run;
  try {
    for (const std::string& path : line.Operands()) parts.push_back(ReadLabPart(path));
    run = MergeLabParts(parts);
    // Parts carry their trial cells whether or not --detail was given, but a single run keeps them
    // only for detailed JSON. Dropping them in all other cases makes the merged output match that
    // of the single run.
    if (!line.Has("--detail") || format != TOutputFormat::Json)
      for (TLabSourceResult& source : run.sources) source.trialCells.clear();
  } catch (const EInterrupted&) {
    return kInterruptedStatus;
  } catch (const TLabArgumentError& error) {
    // Parts that do not make up one run, such as a missing slice, count as bad arguments; a part
    // that cannot be read counts as a failed run.
    context.err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabRunError& error) {
    context.err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  WriteRun(run, format, line.Has("--detail"), context.out);
  return VerdictStatus(run);
}

// Lists the tests: name, sample, what it catches, and each option with its default.
int RunTests(const TCommandLine& line, const TRunnerContext& context) {
  if (!line.Operands().empty()) throw TUsageError("tests takes no arguments");
  for (const TTestInfo& test : TestCatalogue()) {
    context.out << test.name << ": " << test.sample << "\n  catches " << test.catches << '\n';
    for (const TTestOption& option : test.options)
      context.out << "  --" << option.name << " (default "
                  << TestOptionText(option, option.defaultValue) << "): " << option.help << '\n';
  }
  context.out << "Every test takes the options of the views (--trials, --samples, --level, "
                 "--bits, --format, --detail, --jobs, --slice).\n";
  return kExitSuccess;
}

int RunGenerators(const TCommandLine& line, const TRunnerContext& context) {
  if (!line.Operands().empty()) throw TUsageError("generators takes no arguments");
  ListGenerators(context.out);
  return kExitSuccess;
}

}  // namespace

// The options and the help are passed as functions, not as finished values, so the runner can
// build them when it needs them.
TRunnerCommand GeneratorsCommand() {
  return {"generators", "list the lab's named generators with their ranges", NoOptions,
          GeneratorsHelp, RunGenerators};
}

TRunnerCommand TestsCommand() {
  return {"tests", "list the tests beyond the views, their options and what they catch",
          NoOptions, TestsHelp, RunTests};
}

TRunnerCommand TestCommand() {
  return {"test", "chi-square tests of one or two generators or files side by side", TestOptions,
          TestHelp, RunTest};
}

TRunnerCommand MergeCommand() {
  return {"merge", "the parts of a sliced test run printed as the whole run", MergeOptions,
          MergeHelp, RunMerge};
}
