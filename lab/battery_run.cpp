#include "lab/battery_run.h"

#include <algorithm>
#include <future>
#include <memory>

#include "lab/holm.h"
#include "lab/lab_errors.h"
#include "lab/stream_counts.h"
#include "lab/streams.h"
#include "parallel/jobs.h"
#include "platform/interrupt.h"
#include "lab/trial_judge.h"

namespace {

constexpr uint64_t kDefaultStart = uint64_t{1} << 20;

struct TJudgement {
  bool judged;  // false: no samples, a count beyond 32 bits, or too few samples for two groups
  uint64_t samples;
  Extended statistic, pValue;
};

// One test's counts judged as one trial against the exact probabilities of its cells (cells
// expecting few samples merged); `trial` picks the trial's fixed uniform for discrete laws.
TJudgement JudgeCounts(const TLabTest& test, const std::vector<uint64_t>& counts,
                       uint64_t trial) {
  uint64_t N = 0;
  std::vector<uint32_t> narrow(counts.size());
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] > UINT32_MAX) return {false, 0, 0, 1};
    N += counts[c];
    narrow[c] = static_cast<uint32_t>(counts[c]);
  }
  if (N == 0) return {false, 0, 0, 1};
  try {
    const TTrialJudge judge(test.CellModel(), N);
    const TTrialOutcome outcome = judge(narrow.data(), trial);
    return {true, N, outcome.chiSquare, outcome.pValue};
  } catch (const std::invalid_argument&) {
    return {false, N, 0, 1};
  }
}

// A source under test and where it stands.
struct TSourceRun {
  TValueSource* source;
  std::unique_ptr<TStreamCounts> counts;
  std::vector<bool> applies;
  std::vector<std::vector<uint64_t>> total, segment;
  std::vector<std::optional<TBatterySourceLength>> results;  // per planned length
  std::optional<size_t> pending;  // a length waiting for its retests
  size_t settled = 0;             // lengths whose result is known (or known not to come)
  bool stopped = false;
};

void Zero(std::vector<std::vector<uint64_t>>& counts) {
  for (std::vector<uint64_t>& c : counts) std::fill(c.begin(), c.end(), 0);
}

// Judges every test at one length from the counts so far: Holm's first step.
// A trial's p judged on both tails: a fit too good (p near 1) is as much a flaw as one too bad.
// Uniform when p is.
Extended BothTails(Extended p) { return 2 * std::min(p, 1 - p); }

// The trial number of a test at a length (its retest's is one more), for the judge's uniform.
uint64_t TrialOf(size_t length, size_t tests, size_t test) { return 2 * (length * tests + test); }

TBatterySourceLength JudgeLength(const TSourceRun& s, size_t length, Extended alpha) {
  TBatterySourceLength result;
  std::vector<Extended> p;
  std::vector<size_t> index;
  // The tests are judged side by side: an exact law over few samples takes a while.
  std::vector<std::future<TJudgement>> judged;
  for (size_t t = 0; t < s.total.size(); ++t)
    judged.push_back(std::async(s.applies[t] ? std::launch::async : std::launch::deferred, [&, t] {
      return JudgeCounts(s.counts->Test(t), s.total[t], TrialOf(length, s.total.size(), t));
    }));
  for (size_t t = 0; t < s.total.size(); ++t) {
    TBatteryTestResult& test = result.tests.emplace_back();
    test.applies = s.applies[t];
    test.judged = test.applies;
    if (!test.applies) continue;
    const TJudgement j = judged[t].get();
    test.samples = j.samples;
    test.statistic = j.statistic;
    test.pValue = j.pValue;
    test.judged = j.judged;
    if (!test.judged) continue;
    p.push_back(BothTails(j.pValue));
    index.push_back(t);
  }
  const std::vector<bool> rejected = HolmRejects(p, alpha);
  for (size_t i = 0; i < index.size(); ++i) {
    TBatteryTestResult& test = result.tests[index[i]];
    if (rejected[i]) {
      test.verdict = TVerdict::Fail;
      result.verdict = TVerdict::Fail;
    } else {
      test.retested = p[i] < kSuspicious;
    }
  }
  return result;
}

bool HasRetests(const TBatterySourceLength& result) {
  return std::any_of(result.tests.begin(), result.tests.end(),
                     [](const TBatteryTestResult& t) { return t.retested; });
}

// Holm's second step: the retests of the suspicious tests on the fresh counts.
void JudgeRetests(TBatterySourceLength& result, const TStreamCounts& counts,
                  const std::vector<std::vector<uint64_t>>& fresh, size_t length,
                  Extended alpha) {
  std::vector<Extended> p;
  std::vector<size_t> index;
  for (size_t t = 0; t < result.tests.size(); ++t) {
    TBatteryTestResult& test = result.tests[t];
    if (!test.retested) continue;
    const TJudgement j = JudgeCounts(counts.Test(t), fresh[t],
                                     TrialOf(length, result.tests.size(), t) + 1);
    if (!j.judged) {
      result.retestMissing = true;
      continue;
    }
    test.retestSamples = j.samples;
    test.retestStatistic = j.statistic;
    test.retestPValue = j.pValue;
    p.push_back(BothTails(j.pValue));
    index.push_back(t);
  }
  const std::vector<bool> rejected = HolmRejects(p, alpha);
  for (size_t i = 0; i < index.size(); ++i) {
    if (!rejected[i]) continue;
    result.tests[index[i]].verdict = TVerdict::Fail;
    result.verdict = TVerdict::Fail;
  }
}

class TBatteryRunner {
 public:
  TBatteryRunner(TBatteryRun& run, const std::vector<TValueSource*>& sources,
                 const TBatteryControl& control)
      : run_(run), control_(control) {
    const std::vector<TBatteryTest>& tests = run.params.tier->tests;
    for (TValueSource* source : sources) {
      TSourceRun& s = sources_.emplace_back();
      s.source = source;
      s.counts = std::make_unique<TStreamCounts>(*source, tests, run.jobs);
      for (size_t t = 0; t < tests.size(); ++t) {
        s.applies.push_back(s.counts->Applies(t));
        s.total.emplace_back(s.counts->Cells(t));
      }
      if (std::none_of(s.applies.begin(), s.applies.end(), [](bool a) { return a; }))
        throw TLabArgumentError("no test of the " + run.params.tier->name +
                                " tier can take " + source->Name());
      s.segment = s.total;
      s.results.resize(run.lengths.size());
      TBatterySource& info = run.sources.emplace_back();
      info.name = source->Name();
      info.seed = source->Seed();
      info.jumps = s.counts->Jumps();
      info.valueBytes = ValueBytes(source->Range());
    }
    planned_ = run.lengths.back() * sources.size();
    stream_.cancel = control.cancel;
    stream_.progress = [this](uint64_t values) {
      bytesDone_ += values * static_cast<uint64_t>(run_.sources[current_].valueBytes);
      if (control_.progress) control_.progress(bytesDone_, planned_);
    };
  }

  void Run() {
    const size_t n = run_.lengths.size();
    for (size_t i = 0; i < n; ++i) {
      for (current_ = 0; current_ < sources_.size(); ++current_) {
        if (!sources_[current_].stopped) Advance(current_, i);
      }
      Emit();
      if (std::all_of(sources_.begin(), sources_.end(), [](const TSourceRun& s) { return s.stopped; }))
        break;
    }
    for (current_ = 0; current_ < sources_.size(); ++current_) {
      TSourceRun& s = sources_[current_];
      if (!s.pending) continue;
      // The last length's retests: the data that follows it, counted for them alone.
      TBatterySourceLength& result = *s.results[*s.pending];
      std::vector<bool> active(s.applies.size());
      for (size_t t = 0; t < active.size(); ++t) active[t] = result.tests[t].retested;
      Zero(s.segment);
      s.counts->CountTo(2 * Values(current_, run_.lengths[*s.pending]), active, s.segment,
                        stream_);
      Settle(current_);
    }
    Emit();
  }

 private:
  uint64_t Values(size_t source, uint64_t bytes) const {
    return bytes / static_cast<uint64_t>(run_.sources[source].valueBytes);
  }

  // Counts the stretch of length i, settles a retest waiting for it and judges length i.
  void Advance(size_t index, size_t i) {
    TSourceRun& s = sources_[index];
    Zero(s.segment);
    const bool whole = s.counts->CountTo(Values(index, run_.lengths[i]), s.applies, s.segment,
                                         stream_);
    for (size_t t = 0; t < s.total.size(); ++t)
      for (size_t c = 0; c < s.total[t].size(); ++c) s.total[t][c] += s.segment[t][c];
    if (s.pending) {
      Settle(index);
      if (s.stopped) return;
    }
    if (!whole) {
      if (i == 0)
        throw TLabRunError(StreamMessageName(s.source->Name()) + ": input ended after " +
                           std::to_string(s.counts->Position() * run_.sources[index].valueBytes) +
                           " bytes; the first length needs " + std::to_string(run_.lengths[0]));
      run_.sources[index].endedAfter = s.counts->Position() * run_.sources[index].valueBytes;
      Stop(index);
      return;
    }
    s.results[i] = JudgeLength(s, i, run_.lengthLevel / 2);
    if (HasRetests(*s.results[i])) {
      s.pending = i;
      return;
    }
    s.settled = i + 1;
    if (s.results[i]->verdict == TVerdict::Fail) Fail(index, i);
  }

  // Judges the pending length's retests on the segment just counted.
  void Settle(size_t index) {
    TSourceRun& s = sources_[index];
    const size_t i = *s.pending;
    s.pending.reset();
    JudgeRetests(*s.results[i], *s.counts, s.segment, i, run_.lengthLevel / 2);
    s.settled = i + 1;
    if (s.results[i]->verdict == TVerdict::Fail) Fail(index, i);
  }

  void Fail(size_t index, size_t i) {
    run_.sources[index].failedAt = i;
    Stop(index);
  }

  void Stop(size_t index) {
    sources_[index].stopped = true;
    if (!sources_[index].pending) sources_[index].settled = run_.lengths.size();
  }

  // Hands out the lengths every source has settled.
  void Emit() {
    for (;;) {
      const size_t i = run_.done.size();
      if (i == run_.lengths.size()) return;
      TBatteryLength line;
      line.bytes = run_.lengths[i];
      bool any = false;
      for (TSourceRun& s : sources_) {
        if (s.settled <= i) return;
        line.sources.push_back(s.results[i]);
        any = any || s.results[i].has_value();
      }
      if (!any) return;
      run_.done.push_back(std::move(line));
      if (control_.lengthDone) control_.lengthDone(run_);
    }
  }

  TBatteryRun& run_;
  const TBatteryControl& control_;
  std::vector<TSourceRun> sources_;
  TStreamControl stream_;
  size_t current_ = 0;
  uint64_t bytesDone_ = 0, planned_ = 0;
};

}  // namespace

std::vector<uint64_t> BatteryLengths(const TBatteryParams& params) {
  const uint64_t start =
      params.start > 0 ? params.start : (params.until > 0 ? kDefaultStart : params.tier->length);
  std::vector<uint64_t> lengths = {start};
  while (lengths.back() < params.until)
    lengths.push_back(lengths.back() <= params.until / 2 ? 2 * lengths.back() : params.until);
  return lengths;
}

int ValueBytes(const TValueRange& range) {
  int bits = 0;
  while (bits < 64 && (TUInt128{1} << bits) < range.Count()) ++bits;
  for (int bytes : {1, 2, 4})
    if (bits <= 8 * bytes) return bytes;
  return 8;
}

TBatteryRun RunBattery(const TBatteryParams& params, const std::vector<TValueSource*>& sources,
                       const TBatteryControl& control) {
  TBatteryRun run;
  run.params = params;
  run.lengths = BatteryLengths(params);
  run.lengthLevel = params.level / static_cast<Extended>(run.lengths.size());
  run.jobs = ResolveJobs(control.jobs);
  TBatteryRunner runner(run, sources, control);
  try {
    runner.Run();
  } catch (const EInterrupted&) {
    run.interrupted = true;
  } catch (const TRunCancelled&) {
    run.interrupted = true;
  }
  return run;
}
