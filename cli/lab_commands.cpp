#include "cli/lab_commands.h"

#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "cli/exit_status.h"
#include "cli/help_texts.h"
#include "cli/lab_options.h"
#include "cli/worker_error.h"
#include "lab/generators.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/lab_run.h"
#include "lab/merge.h"
#include "lab/sources.h"
#include "parallel/progress.h"
#include "platform/error_text.h"
#include "platform/interrupt.h"

namespace {

constexpr uint32_t kMaxJobs = 4096;

struct TLabOptions {
  TLabParams params;
  std::vector<TSourceSpec> sources;
  TStreamFormat stream;
  TOutputFormat format = TOutputFormat::Text;
  bool detail = false;
  unsigned jobs = 0;  // one per core
  bool progress = false;
};

const TOptionSpec kDetailOption{"--detail", ""};
const TOptionSpec kSliceOption{"--slice", "K/M with 1 <= K <= M <= the trials"};

std::vector<TOptionSpec> TestOptions() {
  return {IntegerOptionSpec("--bins", kLabMinBins, ViewFacts(TLabView::Bins).maxBins),
          IntegerOptionSpec("--trials", 1, kLabMaxTrials),
          IntegerOptionSpec("--samples", 1, kLabMaxSamples),
          kLevelOption,
          kWordOption,
          kTextOption,
          kFormatOption,
          kDetailOption,
          IntegerOptionSpec("--jobs", 1, kMaxJobs),
          {"--progress", ""},
          kSliceOption};
}

std::vector<TOptionSpec> MergeOptions() { return {kFormatOption, kDetailOption}; }

std::vector<TOptionSpec> NoOptions() { return {}; }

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

// K/M, 1 <= K <= M <= the run's trials.
TLabSlice ParseSlice(const std::string& text, uint32_t trials) {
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

TLabOptions ReadTestOptions(const TCommandLine& line) {
  TLabOptions options;
  options.detail = line.Has("--detail");
  options.progress = line.Has("--progress");
  if (const auto jobs = line.Value("--jobs"))
    options.jobs = static_cast<unsigned>(IntegerOption("--jobs", *jobs, 1, kMaxJobs));
  const std::vector<std::string>& operands = line.Operands();
  if (operands.empty()) throw TUsageError("missing view: bins, pairs, triples or bytes (see --help)");
  const std::optional<TLabView> view = ParseView(operands[0]);
  if (!view)
    throw TUsageError("unknown view '" + EscapedText(operands[0]) +
                      "': use bins, pairs, triples or bytes");
  TLabParams& p = options.params;
  p.view = *view;
  if (const auto bins = line.Value("--bins")) {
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
  if (const auto slice = line.Value("--slice")) {
    p.slice = ParseSlice(*slice, p.trials);
    if (options.format != TOutputFormat::Json)
      throw TUsageError("--slice writes a part for merge: add --format json");
  }
  options.sources = ReadSources("test", {operands.begin() + 1, operands.end()});
  options.stream = ReadStreamFormat(line, options.sources);
  return options;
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

int RunTest(const TCommandLine& commandLine, const TRunnerContext& context) {
  std::ostream& out = context.out;
  std::ostream& err = context.err;
  TLabOptions options;
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  try {
    options = ReadTestOptions(commandLine);
    for (const TSourceSpec& spec : options.sources)
      if (options.params.slice && spec.kind == TSourceSpec::TKind::Generator && !spec.seed)
        throw TUsageError("--slice needs the seed of every generator (" + spec.text +
                          "@SEED), so that the parts belong to one run");
    opened = OpenSources(options.sources, options.stream, err);
    for (const std::unique_ptr<TValueSource>& source : opened) sources.push_back(source.get());
    CheckLabParams(options.params, sources);
  } catch (const TLabParamError& error) {
    err << "error: --" << error.Parameter() << " takes " << error.Range() << std::endl;
    return kExitBadArguments;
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
    if (options.progress || context.stderrIsTerminal) {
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
  } catch (const std::system_error& error) {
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
  const TOutputFormat format = ReadFormat(line);
  if (line.Operands().empty()) throw TUsageError("merge takes the parts of one run: PART...");
  std::vector<TLabPart> parts;
  TLabRun run;
  try {
    for (const std::string& path : line.Operands()) parts.push_back(ReadLabPart(path));
    run = MergeLabParts(parts);
  } catch (const EInterrupted&) {
    return kInterruptedStatus;
  } catch (const TLabArgumentError& error) {
    context.err << "error: " << error.what() << std::endl;
    return kExitBadArguments;
  } catch (const TLabRunError& error) {
    context.err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  WriteRun(run, format, line.Has("--detail"), context.out);
  return VerdictStatus(run);
}

int RunGenerators(const TCommandLine& line, const TRunnerContext& context) {
  if (!line.Operands().empty()) throw TUsageError("generators takes no arguments");
  ListGenerators(context.out);
  return kExitSuccess;
}

}  // namespace

TRunnerCommand GeneratorsCommand() {
  return {"generators", "list the lab's named generators with their ranges", NoOptions,
          GeneratorsHelp, RunGenerators};
}

TRunnerCommand TestCommand() {
  return {"test", "chi-square tests of one or two generators or files side by side", TestOptions,
          TestHelp, RunTest};
}

TRunnerCommand MergeCommand() {
  return {"merge", "the parts of a sliced test run printed as the whole run", MergeOptions,
          MergeHelp, RunMerge};
}
