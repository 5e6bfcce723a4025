#include "cli/procedure_commands.h"

#include <exception>
#include <optional>
#include <ostream>

#include "cli/exit_status.h"
#include "parallel/progress.h"
#include "parallel/run_options.h"
#include "platform/error_text.h"
#include "platform/interrupt.h"
#include "platform/messages.h"
#include "platform/system_random.h"
#include "procedures/demo.h"
#include "procedures/dice.h"
#include "procedures/digit_distribution.h"
#include "procedures/quantile_distribution.h"
#include "rng/lcg64.h"

namespace {

// Takes a seed that is not given as the window would, and reports both when one was taken.
TSeeds ResolveSeeds(TSeeds seeds, std::ostream& err) {
  if (seeds.seed32 && seeds.seed64) return seeds;
  if (!seeds.seed32) {
    Randomize();
    seeds.seed32 = RandSeed;
  }
  if (!seeds.seed64) {
    Lcg64Seed();
    seeds.seed64 = Lcg64State;
  }
  err << "seeds: --seed32 " << *seeds.seed32 << " --seed64 " << *seeds.seed64 << std::endl;
  return seeds;
}

// The progress line of a run on err while it lives. The run's lines and warnings are written
// above it, each flushed at once, so that a terminal showing both streams shows them apart.
class TProgressReport {
 public:
  TProgressReport(const TCliOptions& options, std::ostream& out, std::ostream& err)
      : line_(counter_, static_cast<uint64_t>(options.trials),
              static_cast<uint64_t>(options.samples), err),
        previous_(SetMessageHandler([this, &err](const std::string& text) {
          line_.WriteAbove([&] { err << "warning: " << text << std::endl; });
        })),
        sink_([this, &out](const std::string& text) {
          line_.WriteAbove([&] { out << text << std::endl; });
        }) {}
  ~TProgressReport() { SetMessageHandler(previous_); }
  TProgressReport(const TProgressReport&) = delete;
  TProgressReport& operator=(const TProgressReport&) = delete;

  TProgressCounter* Counter() { return &counter_; }
  const TLineSink& Sink() const { return sink_; }

 private:
  TProgressCounter counter_;
  TProgressLine line_;
  TMessageHandler previous_;
  TLineSink sink_;
};

// Runs the digit or the quantile test on the options' workers, with the progress line if asked.
void RunGeneratorTest(const TCliOptions& options, const TLineSink& sink, std::ostream& out,
                      std::ostream& err) {
  const TSeeds seeds = ResolveSeeds(options.seeds, err);
  std::optional<TProgressReport> report;
  if (options.progress) report.emplace(options, out, err);
  const TLineSink& lines = report ? report->Sink() : sink;
  const TRunOptions run{static_cast<unsigned>(options.jobs), report ? report->Counter() : nullptr};
  if (options.command == TCliCommand::Digits)
    DigitsTest(options.samples, options.trials, seeds, lines, {}, run);
  else
    QuantilesTest(options.bins, options.samples, options.trials, seeds, lines, {}, run);
}

}  // namespace

int RunCliCommand(const TCliOptions& options, std::ostream& out, std::ostream& err) {
  const TLineSink sink = [&out](const std::string& line) { out << line << '\n'; };
  try {
    switch (options.command) {
      case TCliCommand::Demo:
        ChiSquaredDemo(sink);
        break;
      case TCliCommand::Dice:
        TolvaExample(sink);
        break;
      case TCliCommand::Digits:
      case TCliCommand::Quantiles:
        RunGeneratorTest(options, sink, out, err);
        break;
      case TCliCommand::Help:
        out << CliUsage();
        break;
      case TCliCommand::Version:
        out << CliVersion();
        break;
    }
  } catch (const EInterrupted&) {
    out.flush();
    return kInterruptedStatus;
  } catch (const std::exception& error) {
    out.flush();
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return kExitRunFailed;
  }
  out.flush();
  return InterruptRequested() ? kInterruptedStatus : kExitSuccess;
}
