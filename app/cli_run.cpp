/*
 * Runs one parsed command and turns its outcome into an exit status. Result lines go to out
 * through a sink, while seeds and errors go to err, so redirected results stay free of them. Seeds
 * are settled before a generator test starts; the other commands need none.
 */
#include "app/cli_run.h"

#include <exception>
#include <ostream>

#include "app/demo_page.h"
#include "app/dice_page.h"
#include "app/digits_test.h"
#include "app/quantiles_test.h"
#include "platform/error_text.h"
#include "platform/system_random.h"
#include "rng/lcg64.h"

namespace {

// Takes a seed that is not given as the window would, and reports both when one was taken.
TSeeds ResolveSeeds(TSeeds seeds, std::ostream& err) {
  if (seeds.seed32 && seeds.seed64) return seeds;
  if (!seeds.seed32) {
    // Randomize() leaves the new seed in the global RandSeed, from where it is copied.
    Randomize();
    seeds.seed32 = RandSeed;
  }
  if (!seeds.seed64) {
    Lcg64Seed();
    seeds.seed64 = Lcg64State;
  }
  // Worded as options, so the line can be pasted into a command that repeats the run.
  err << "seeds: --seed32 " << *seeds.seed32 << " --seed64 " << *seeds.seed64 << std::endl;
  return seeds;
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
        DigitsTest(options.samples, options.trials, ResolveSeeds(options.seeds, err), sink);
        break;
      case TCliCommand::Quantiles:
        QuantilesTest(options.bins, options.samples, options.trials,
                      ResolveSeeds(options.seeds, err), sink);
        break;
      case TCliCommand::Help:
        out << CliUsage();
        break;
      case TCliCommand::Version:
        out << CliVersion();
        break;
    }
  } catch (const std::exception& error) {
    // Flushed first, so that the lines already printed precede the error when both streams share a
    // terminal.
    out.flush();
    err << "error: " << ErrorBoxText(error.what()) << std::endl;
    return 1;
  }
  out.flush();
  return 0;
}
