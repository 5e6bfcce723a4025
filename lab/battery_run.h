#pragma once
// A battery run: every test of a tier on one stream of each source, judged together at one
// length or at doubling lengths, with Holm's correction over the tests and suspicious results
// retested on fresh data.
//
// The rule, at each length: each test is one trial, its p that of the trial's judge (the
// upper tail of its chi-square), taken on both tails as 2 min(p, 1 - p), since a fit too good
// is a flaw too. These p-values are corrected by Holm's method at half the length's level; a
// test whose two-tailed p is below kSuspicious but not rejected is counted once more
// on the data that follows (as much as the length again, the stretch the next doubling
// adds), and the retests' p-values are corrected by Holm's method at the other half. A
// source fails the length when a test is rejected in either step, so a good source fails a
// length with probability at most its level. With several lengths the level is split evenly
// over them, so a good source fails the whole run with probability at most --level.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lab/battery_tiers.h"
#include "lab/lab_run.h"
#include "lab/trial_judge.h"
#include "lab/value_source.h"
#include "platform/extended.h"

// Below this a two-tailed p that does not fail is retested.
constexpr Extended kSuspicious = 0.001L;


struct TBatteryParams {
  const TBatteryTier* tier = nullptr;
  Extended level = 0.0001L;
  uint64_t start = 0;  // bytes of the first length; 0: the tier's length, or 1 MiB with until
  uint64_t until = 0;  // bytes of the last length; 0: the first length alone
};

// The lengths in bytes a run judges: start, 2 start, 4 start ... while below until, then until
// itself; start alone without until (or when until is not above it).
std::vector<uint64_t> BatteryLengths(const TBatteryParams& params);

// One test of a source at one length.
struct TBatteryTestResult {
  bool applies = true;  // false: the view cannot take the source (no numbers below)
  bool judged = true;   // false: it does not apply, or too few samples yet for two cells
  uint64_t samples = 0;
  Extended statistic = 0, pValue = 1;  // the upper tail: judged on both
  bool retested = false;  // suspicious: counted again on fresh data
  uint64_t retestSamples = 0;
  Extended retestStatistic = 0, retestPValue = 1;
  TVerdict verdict = TVerdict::Pass;
};

// One source at one length.
struct TBatterySourceLength {
  std::vector<TBatteryTestResult> tests;  // in the tier's order
  bool retestMissing = false;  // a suspicious test found no fresh data: the input had ended
  TVerdict verdict = TVerdict::Pass;
};

// A length judged for every source still under test.
struct TBatteryLength {
  uint64_t bytes = 0;
  std::vector<std::optional<TBatterySourceLength>> sources;  // none: the source had stopped
};

struct TBatterySource {
  std::string name;
  std::optional<uint64_t> seed;
  bool jumps = false;  // made block by block on every worker, else read once in order
  int valueBytes = 4;  // bytes a value counts for in a length: 1, 2, 4 or 8
  std::optional<uint64_t> endedAfter;  // bytes, when the input ended before a length
  std::optional<size_t> failedAt;      // the length (index in done) it failed at
};

struct TBatteryRun {
  TBatteryParams params;
  std::vector<uint64_t> lengths;  // planned
  Extended lengthLevel = 0;       // the level of one length
  unsigned jobs = 1;
  std::vector<TBatterySource> sources;
  std::vector<TBatteryLength> done;  // the lengths judged, in order
  bool interrupted = false;          // Ctrl+C or the caller's cancel ended it early
};

struct TBatteryControl {
  unsigned jobs = 1;  // 0: one per core
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(uint64_t bytesDone, uint64_t bytesPlanned)> progress;
  // Called when a length has been judged for every source (run.done.back()).
  std::function<void(const TBatteryRun& run)> lengthDone;
};

// The bytes a value counts for in a length: its range's bits rounded up to 8, 16, 32 or 64.
int ValueBytes(const TValueRange& range);

// Runs the tier on each source. Throws TLabArgumentError when no test of the tier can take a
// source, and TLabRunError when a source cannot be read or ends before the first length. A
// source that ends later stops at the last whole length (endedAfter says where). Ctrl+C or
// the cancel flag end the run after the last whole length (interrupted).
TBatteryRun RunBattery(const TBatteryParams& params, const std::vector<TValueSource*>& sources,
                       const TBatteryControl& control = {});
