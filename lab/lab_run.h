#pragma once
// A lab run: T trials of N samples of one view, from one or two sources side by side, each
// trial judged by chi-square, the run by the uniformity of its probabilities.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/test_catalogue.h"
#include "lab/trial_judge.h"
#include "lab/value_source.h"
#include "lab/views.h"
#include "platform/extended.h"
#include "stats/second_level.h"

// The index-th of count equal blocks of a run's trials (1 <= index <= count), run on its own so
// that a long run can be spread over machines and its parts merged.
struct TLabSlice {
  uint32_t index = 1;
  uint32_t count = 1;
};

// The trials of a slice of a run of T trials: first (counted from 0) and how many. Slice K of M
// holds trials floor((K - 1) T / M) ... floor(K T / M) - 1.
struct TTrialRange {
  uint32_t first = 0;
  uint32_t count = 0;
};
TTrialRange SliceTrials(uint32_t T, const TLabSlice& slice);

struct TLabParams {
  TLabView view = TLabView::Bins;  // when test is empty
  std::string test;                // a test of the catalogue, or empty for the view
  TTestArgs options;               // the test's options, every one with its value
  uint32_t bins = 10;        // B, 2 ... 65536; 256 for the bytes view
  uint32_t trials = 100;     // T
  uint64_t samples = 100000; // N per trial
  Extended level = 0.0001L;  // a source fails below it
  std::optional<TLabSlice> slice;  // none: every trial
  bool keepCells = false;  // keep each trial's judged cells for the output (--detail in JSON)
};

enum class TVerdict { Pass, Fail };
const char* VerdictName(TVerdict verdict);  // "pass", "fail"

struct TLabSourceResult {
  std::string name;
  std::optional<uint64_t> seed;
  std::vector<Extended> chiSquare;  // per trial done
  std::vector<Extended> pValue;
  Extended meanChiSquare = 0;
  Extended meanPValue = 0;
  std::optional<TKsResult> ks;  // with two trials or more
  std::optional<TAdResult> ad;
  TVerdict verdict = TVerdict::Pass;
  std::vector<uint32_t> lastCounts;  // the last trial's observed count per cell
  bool unequalCells = false;  // B does not divide the range: cells expect their exact shares
  uint64_t judgedCells = 0;   // the cells, or the groups they were merged into (trial_judge.h)
  std::vector<std::string> notes;  // what the output says about the source's cells
  std::vector<TJudgedCounts> trialCells;  // with keepCells, per trial done
};

struct TLabRun {
  TLabParams params;
  uint64_t cells = 0;
  uint32_t firstTrial = 0;  // of the run's trials, counted from 0: not 0 for a later slice
  uint32_t trialsDone = 0;  // T (the slice's trials), or fewer when cancelled
  bool cancelled = false;
  std::string streamFormat;  // how streams were read ("word 32", "text 1..6"), set by the caller
  std::vector<TLabSourceResult> sources;
};

// How a caller follows and stops a run.
struct TLabControl {
  // Called after each trial with the trials done and T.
  std::function<void(uint32_t done, uint32_t total)> progress;
  // Raised to stop: checked between trials and inside a trial about every million samples.
  const std::atomic<bool>* cancel = nullptr;
  // Workers: 1 the caller's thread alone, 0 one per core. Trials (or parts of a long trial) of
  // sources that jump ahead or seek are counted by all of them; a source read in order is
  // counted by one worker at a time, beside the other source. Every result equals the run on
  // one thread. Ctrl+C (platform/interrupt.h) ends the run with EInterrupted.
  unsigned jobs = 1;
};

// Checks that the view or test can take these sources and parameters: B within the view's
// limits, the bytes view only for sources of 2^8, 2^16, 2^32 or 2^64 values, a test's options
// and the sources' ranges as the test needs them. Throws TLabArgumentError.
void CheckLabParams(const TLabParams& params, const std::vector<TValueSource*>& sources);

// The run's view or test for a source's range. Throws TLabArgumentError as CheckLabParams.
std::unique_ptr<TLabTest> MakeRunTest(const TLabParams& params, const TValueRange& range);

// Runs the trials (of the slice, when given), the sources side by side within each trial. Throws TLabArgumentError as
// CheckLabParams does, and TLabRunError when a source cannot be read to the end ("NAME: input
// ended after W values; T trials of N triples need X"). A cancelled run holds the trials done;
// its second level and verdicts are of those.
TLabRun RunLab(const TLabParams& params, const std::vector<TValueSource*>& sources,
               const TLabControl& control = {});

// The second level and verdict of a source's per-trial probabilities (filled into result).
// The probabilities are uniform on (0, 1) for a good source (trial_judge.h), so:
//   T >= 2  the source fails when the Kolmogorov-Smirnov or the Anderson-Darling p-value is
//           below level / 2: at most the level together, whatever the two tests' dependence;
//   T = 1   the source fails when its one probability is below level / 2 or above
//           1 - level / 2 (a chi-square too large or too small for chance): exactly the level.
void JudgeSource(TLabSourceResult& result, Extended level);
