#include "cli/procedure_options.h"

#include <limits>

namespace {

constexpr int32_t kMaxTrials = 1000000;
constexpr int32_t kMaxSamples = 2147483647;
constexpr int32_t kMaxJobs = 4096;
constexpr const char* kMoreBins = " (for more bins use rngchisq-cli test bins)";

bool DrawsTrials(TCliCommand command) {
  return command == TCliCommand::Digits || command == TCliCommand::Quantiles;
}

}  // namespace

const char* ProcedureCommandName(TCliCommand command) {
  switch (command) {
    case TCliCommand::Demo:
      return "demo";
    case TCliCommand::Dice:
      return "dice";
    case TCliCommand::Digits:
      return "digits";
    case TCliCommand::Quantiles:
      break;
  }
  return "quantiles";
}

std::vector<TOptionSpec> ProcedureOptionSpecs(TCliCommand command) {
  if (!DrawsTrials(command)) return {};
  std::vector<TOptionSpec> options = {
      IntegerOptionSpec("--trials", 1, kMaxTrials),
      IntegerOptionSpec("--samples", 2, kMaxSamples),
      IntegerOptionSpec("--seed32", 0, std::numeric_limits<uint32_t>::max()),
      IntegerOptionSpec("--seed64", 0, std::numeric_limits<uint64_t>::max()),
      IntegerOptionSpec("--jobs", 1, kMaxJobs),
      {"--progress", ""},
  };
  if (command == TCliCommand::Quantiles)
    options.push_back({"--bins", IntegerRange(2, kQuantileBinsMax) + kMoreBins});
  return options;
}

TCliOptions ReadProcedureOptions(TCliCommand command, const TCommandLine& line) {
  TCliOptions options;
  options.command = command;
  if (!line.Operands().empty())
    throw TUsageError(std::string(ProcedureCommandName(command)) + " takes no operand, and '" +
                      line.Operands().front() + "' is one (see rngchisq-cli " +
                      ProcedureCommandName(command) + " --help)");
  const auto integer = [&](const char* name, int32_t min, int32_t max, int32_t& field,
                           const char* note = "") {
    if (const auto value = line.Value(name))
      field = static_cast<int32_t>(IntegerOption(name, *value, static_cast<uint64_t>(min),
                                                 static_cast<uint64_t>(max), note));
  };
  integer("--trials", 1, kMaxTrials, options.trials);
  integer("--samples", 2, kMaxSamples, options.samples);
  integer("--jobs", 1, kMaxJobs, options.jobs);
  integer("--bins", 2, kQuantileBinsMax, options.bins, kMoreBins);
  if (const auto value = line.Value("--seed32"))
    options.seeds.seed32 = static_cast<uint32_t>(
        IntegerOption("--seed32", *value, 0, std::numeric_limits<uint32_t>::max()));
  if (const auto value = line.Value("--seed64"))
    options.seeds.seed64 =
        IntegerOption("--seed64", *value, 0, std::numeric_limits<uint64_t>::max());
  options.progress = line.Has("--progress");
  return options;
}
