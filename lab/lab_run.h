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

#include "lab/second_level.h"
#include "lab/value_source.h"
#include "lab/views.h"
#include "platform/extended.h"

struct TLabParams {
  TLabView view = TLabView::Bins;
  uint32_t bins = 10;        // B, 2 ... 65536; 256 for the bytes view
  uint32_t trials = 100;     // T
  uint64_t samples = 100000; // N per trial
  Extended level = 0.0001L;  // a source fails below it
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
};

struct TLabRun {
  TLabParams params;
  uint64_t cells = 0;
  uint32_t trialsDone = 0;  // T, or fewer when cancelled
  bool cancelled = false;
  std::vector<TLabSourceResult> sources;
};

// How a caller follows and stops a run.
struct TLabControl {
  // Called after each trial with the trials done and T.
  std::function<void(uint32_t done, uint32_t total)> progress;
  // Raised to stop: checked between trials and inside a trial about every million samples.
  const std::atomic<bool>* cancel = nullptr;
};

// Checks that the view can take these sources and parameters: B within the view's limits,
// the bytes view only for sources of 2^8, 2^16, 2^32 or 2^64 values. Throws TLabArgumentError.
void CheckLabParams(const TLabParams& params, const std::vector<TValueSource*>& sources);

// Runs the trials, the sources side by side within each trial. Throws TLabArgumentError as
// CheckLabParams does, and TLabRunError when a source cannot be read to the end ("NAME: input
// ended after W values; T trials of N triples need X"). A cancelled run holds the trials done;
// its second level and verdicts are of those.
TLabRun RunLab(const TLabParams& params, const std::vector<TValueSource*>& sources,
               const TLabControl& control = {});

// The second level and verdict of a source's per-trial probabilities (filled into result).
void JudgeSource(TLabSourceResult& result, Extended level);
