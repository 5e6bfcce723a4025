/*
 * Carries out the trials of a run and judges them. RunLab checks the parameters, brings each
 * source to the first trial wanted and hands the sources to TRunner, which cuts the trials into
 * blocks. Workers count blocks in Produce, each into a slot of a ring, and Consume takes the slots
 * in block order, so outcomes stand in trial order in the TLabRun. A source that can jump is
 * opened anew for each block; the others are shared and read in turn. JudgeSource comes last, over
 * the trials that were completed.
 */
#include "lab/lab_run.h"

#include <algorithm>
#include <deque>
#include <stop_token>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/read_ahead.h"
#include "lab/read_turns.h"
#include "lab/streams.h"
#include "lab/view_cells.h"
#include "parallel/jobs.h"
#include "parallel/ordered_blocks.h"
#include "parallel/trial_blocks.h"
#include "platform/interrupt.h"

namespace {

std::string RangeText(const TValueRange& range) {
  return IntegerText(range.min) + ".." + IntegerText(range.Max());
}

// Memory that the counts of the blocks under way may take.
constexpr uint64_t kCountsBudget = uint64_t{1} << 30;
// The fewest samples of a part when a long trial is cut into parts for the workers.
constexpr uint64_t kPartSamples = uint64_t{1} << 18;
// The most samples a block of whole trials holds (unless one trial has more), so that the
// progress moves on every few milliseconds.
constexpr uint64_t kBlockSamples = uint64_t{1} << 22;

// The source opened at `units` values (bytes, for a test of bytes) after its beginning, or none.
std::unique_ptr<TValueSource> OpenAt(const TValueSource& source, const TLabTest& test,
                                     uint64_t units) {
  return test.ReadsBytes() ? source.OpenAtByte(units) : source.OpenAtValue(units);
}

// Reads and drops units values (bytes) of a source; returns how many there were.
uint64_t Skip(TValueSource& source, const TLabTest& test, uint64_t units) {
  // The count returned is below units only when the input ended; the caller compares the two to
  // report it.
  if (test.ReadsBytes()) return SkipBytes(source, units);
  constexpr size_t kBlock = 4096;
  uint64_t buffer[kBlock];
  uint64_t done = 0;
  while (done < units) {
    const size_t want = units - done < kBlock ? static_cast<size_t>(units - done) : kBlock;
    const size_t got = source.Fill(buffer, want);
    done += got;
    // A short fill means the end of the input, so asking again would bring nothing.
    if (got < want) break;
  }
  return done;
}

// What a sample of the run is called in messages.
std::string SampleNoun(const TLabParams& params) {
  return params.test.empty() ? SampleNoun(params.view) : params.test + " samples";
}

// The error of a source whose input ended after `read` values (bytes); trial counts from 0.
TLabRunError ShortInput(const TLabParams& params, const TLabTest& test, const std::string& name,
                        uint64_t read, uint64_t trial) {
  // With a fixed k the need of the whole run is known: 10 trials of 1000 samples at k = 2 need
  // 20000 units. With k = 0 it is not, so the message names the trial that could not be finished,
  // and only then is the trial argument used.
  const uint64_t k = test.UnitsPerSample();
  const std::string start = StreamMessageName(name) + ": input ended after " + std::to_string(read) +
                            (test.ReadsBytes() ? " bytes; " : " values; ");
  if (k == 0)
    return TLabRunError(start + "trial " + std::to_string(trial + 1) + " of " +
                        std::to_string(params.trials) + " needs " +
                        std::to_string(params.samples) + " " + SampleNoun(params));
  return TLabRunError(start + std::to_string(params.trials) + " trials of " +
                      std::to_string(params.samples) + " " + SampleNoun(params) + " need " +
                      std::to_string(uint64_t{params.trials} * params.samples * k));
}

// The judge of a source's trials; a model the judge cannot take is a bad argument.
TTrialJudge JudgeOf(const TLabTest& test, uint64_t N) {
  // The judge throws std::invalid_argument for a model it cannot take; rethrown as
  // TLabArgumentError it counts as a bad argument rather than a failed run.
  try {
    return TTrialJudge(test.CellModel(), N);
  } catch (const std::invalid_argument& error) {
    throw TLabArgumentError(error.what());
  }
}

// One source of a run: opened anew at each block when it jumps ahead, else read in turn by
// the block whose turn it is.
struct TRunSource {
  // Members are initialised in the order they are declared, and k and judge use test, so test must
  // stay declared before them.
  TRunSource(TValueSource* values, std::unique_ptr<TLabTest> runTest, uint64_t N)
      : source(values),
        test(std::move(runTest)),
        k(test->UnitsPerSample()),
        judge(JudgeOf(*test, N)),
        key(RandomisationKey(values->Name())) {}

  // Not owned: it points at the caller's source, or at owned once RunLab has replaced it.
  TValueSource* source;
  std::unique_ptr<TValueSource> owned;  // jumped to a slice's first trial, or read ahead
  std::unique_ptr<TLabTest> test;
  uint64_t k;  // values (bytes) a sample takes, 0 when it varies
  TTrialJudge judge;
  uint64_t key;  // of the randomisation of the trials' ties
  bool jumps = false;
  TReadTurns turns;
  uint64_t read = 0;  // values (bytes) read so far, of a source read in order
};

// What a block hands to the caller, per source: the outcomes of its trials and the counts of
// its last trial, or the counts of its part of a trial.
struct TSlot {
  // In all three the outer index is the source. With whole trials the inner vectors of outcomes
  // and judged have one entry per trial of the block; when trials are cut into parts, only counts
  // is used.
  std::vector<std::vector<TTrialOutcome>> outcomes;
  std::vector<std::vector<TJudgedCounts>> judged;  // with keepCells, beside the outcomes
  std::vector<std::vector<uint32_t>> counts;
};

// How a run's trials are cut into blocks: whole trials, or `parts` parts of each trial.
struct TBlockPlan {
  // At most one of perBlock and parts is above 1: a block is either some whole trials or one part
  // of one trial.
  uint32_t trials = 0, perBlock = 1, parts = 1;

  size_t Count() const {
    // Rounds up, so a last, shorter block takes the rest: 10 trials at 4 per block make 3 blocks.
    return parts > 1 ? size_t{trials} * parts : (size_t{trials} + perBlock - 1) / perBlock;
  }
};

// Chooses between blocks of whole trials and parts of a trial. Parts are for few, long trials,
// where whole trials would leave workers idle; they need samples of fixed length, so that a part's
// start can be computed.
TBlockPlan PlanBlocks(uint32_t trials, uint64_t N, uint64_t cells, unsigned jobs,
                      bool splitsTrials) {
  TBlockPlan plan;
  plan.trials = trials;
  if (jobs <= 1) return plan;  // a trial a block: the progress of every trial is seen
  // Each part has its own counts, which Consume adds up cell by cell, so trials with many cells
  // are not cut.
  if (splitsTrials && trials < 2 * jobs && cells <= 65536 && N >= 2 * kPartSamples) {
    // Aims at about four parts per worker over the whole run, none shorter than kPartSamples. With
    // 8 jobs, 3 trials and N = 10000000: (32 + 2) / 3 = 11, and N / 262144 = 38, so 11 parts.
    plan.parts = static_cast<uint32_t>(
        std::min<uint64_t>((4 * jobs + trials - 1) / trials, N / kPartSamples));
    return plan;
  }
  // TrialsPerBlock's proposal is held to kBlockSamples: N = 100000 allows at most 41 trials a
  // block. Above 4194304 samples the quotient is 0, and the max with 1 keeps one trial.
  const auto perBlock = static_cast<uint64_t>(TrialsPerBlock(trials, jobs, 64));
  plan.perBlock =
      static_cast<uint32_t>(std::min(perBlock, std::max<uint64_t>(1, kBlockSamples / N)));
  return plan;
}

// The state of a run that the workers share.
class TRunner {
 public:
  // The ring's length ahead_ is the number of blocks whose counts, at 4 bytes a cell and source,
  // fit in kCountsBudget, held between 2 and twice the jobs. Two sources of 65536 cells take
  // 524288 bytes a block, so 2048 would fit and the jobs decide. Members depend on earlier ones
  // here, so their declaration order matters.
  TRunner(TLabRun& run, std::deque<TRunSource>& sources, uint32_t trials,
          const TLabControl& control, unsigned jobs)
      : run_(run),
        sources_(sources),
        control_(control),
        params_(run.params),
        plan_(PlanBlocks(trials, params_.samples, run.cells, jobs, FixedSamples(sources))),
        ahead_(static_cast<size_t>(std::clamp<uint64_t>(
            kCountsBudget / (run.cells * 4 * sources.size()), 2, 2 * uint64_t{jobs}))),
        slots_(ahead_),
        jobs_(jobs) {
    for (TSlot& slot : slots_) {
      slot.outcomes.resize(sources.size());
      slot.judged.resize(sources.size());
      slot.counts.resize(sources.size());
    }
    // The running totals are needed only when trials are cut into parts; otherwise they stay
    // empty.
    trialCounts_.assign(sources.size(), std::vector<uint32_t>(plan_.parts > 1 ? run.cells : 0));
  }

  void Run() {
    // ahead_ is passed on as the limit of blocks under way and is also the number of slots. The
    // two must agree, or a block could overwrite a slot not yet consumed.
    RunBlocksInOrder(
        plan_.Count(), jobs_, ahead_,
        [this](size_t block, const std::stop_token& stop) { Produce(block, stop); },
        [this](size_t block) { Consume(block); });
  }

  uint32_t Done() const { return done_; }

 private:
  // True when every source's samples take a fixed number of values, so a trial can be cut.
  static bool FixedSamples(const std::deque<TRunSource>& sources) {
    // A source with k = 0 uses a varying number of values per sample, so where a later part begins
    // is unknown until the earlier ones are read.
    return std::all_of(sources.begin(), sources.end(),
                       [](const TRunSource& source) { return source.k > 0; });
  }

  // The trials [first, first + count) and samples [from, to) of each of them that a block counts.
  struct TBlockWork {
    uint32_t first, count;
    uint64_t from, to;
  };

  // Neighbouring parts share a bound computed by the same formula, so no sample is lost or counted
  // twice: N = 1000000 in 3 parts gives 0 to 333333, to 666666 and to 1000000. Trials here count
  // from the slice's first, not the run's.
  TBlockWork Work(size_t block) const {
    const uint64_t N = params_.samples;
    if (plan_.parts > 1) {
      const uint64_t part = block % plan_.parts;
      return {static_cast<uint32_t>(block / plan_.parts), 1, N * part / plan_.parts,
              N * (part + 1) / plan_.parts};
    }
    const uint32_t first = static_cast<uint32_t>(block) * plan_.perBlock;
    return {first, std::min(plan_.perBlock, plan_.trials - first), 0, N};
  }

  // Also handed to CountTrial, so that a long trial can end in the middle.
  bool Stopped(const std::stop_token& stop) const {
    return stop.stop_requested() || InterruptRequested() ||
           (control_.cancel != nullptr && control_.cancel->load());
  }

  // An interrupt is looked at first, so it is not taken for a cancellation, which RunLab turns
  // into a normal, partial result.
  [[noreturn]] void ThrowStop() const {
    ThrowIfInterrupted();
    throw TRunCancelled();
  }

  // Counts one block for all sources into its slot, and judges whole trials at once. It runs on a
  // worker, so it leaves the results in run_ to Consume.
  void Produce(size_t block, const std::stop_token& stop) {
    const TBlockWork work = Work(block);
    TSlot& slot = slots_[block % ahead_];
    const TStopCheck stopped = [this, &stop] { return Stopped(stop); };
    // The first source and trial whose input ended, as the run in order would meet it.
    std::optional<std::pair<uint32_t, size_t>> shortAt;
    uint64_t shortRead = 0, shortTrial = 0;
    for (size_t s = 0; s < sources_.size(); ++s) {
      TRunSource& source = sources_[s];
      // Counted in samples from the beginning of the whole run, so a slice opens a source at the
      // values the whole run would use there. With firstTrial 4, first 1 and 1000 samples this is
      // sample 5000, or unit 10000 at k = 2.
      const uint64_t start = (uint64_t{run_.firstTrial} + work.first) * params_.samples + work.from;
      // opened and turn last for one pass of this loop, so the turn at one source is not kept
      // while the block counts the next.
      std::unique_ptr<TValueSource> opened;
      std::optional<TReadTurn> turn;
      TValueSource* values = source.source;
      if (source.jumps) {
        opened = OpenAt(*source.source, *source.test, start * source.k);
        values = opened.get();
      } else {
        turn.emplace(source.turns, block, stop);
      }
      std::vector<TTrialOutcome>& outcomes = slot.outcomes[s];
      std::vector<uint32_t>& counts = slot.counts[s];
      outcomes.clear();
      slot.judged[s].clear();
      counts.resize(run_.cells);
      for (uint32_t t = work.first; t < work.first + work.count; ++t) {
        if (Stopped(stop)) ThrowStop();
        // The vector is used again for each trial and each block of the slot, so the old counts
        // must go first.
        std::fill(counts.begin(), counts.end(), 0u);
        const TTrialRead read =
            source.test->CountTrial(*values, work.to - work.from, counts.data(), stopped);
        source.read += read.units;
        if (!read.complete) {
          // A stop also leaves a read incomplete, and must not be reported as input that ended.
          if (Stopped(stop)) ThrowStop();
          // Pairs compare by trial, then source. If source 0 ends in trial 5 and source 1 in trial
          // 3, trial 3 is reported, as reading trial by trial would find it.
          if (!shortAt || std::make_pair(t, s) < *shortAt) {
            shortAt = std::make_pair(t, s);
            shortTrial = uint64_t{run_.firstTrial} + t;
            shortRead = source.k == 0 ? source.read
                                      : (shortTrial * params_.samples + work.from) * source.k +
                                            read.units;
          }
          // Leaves only this source's trials; the next source is still counted, since it may end
          // at an earlier trial.
          break;
        }
        // A part's counts cannot be judged alone; Consume does so once they are added up.
        if (plan_.parts > 1) continue;
        // The key moves with the trial's number in the whole run, so a slice randomises ties as
        // the whole run does. Consume must form it the same way.
        outcomes.push_back(source.judge(counts.data(), source.key + run_.firstTrial + t));
        if (params_.keepCells) slot.judged[s].push_back(source.judge.JudgedCounts(counts.data()));
      }
    }
    if (shortAt) {
      const TRunSource& source = sources_[shortAt->second];
      throw ShortInput(params_, *source.test, source.source->Name(), shortRead, shortTrial);
    }
  }

  // Takes blocks in order, which lets it append results without sorting and add the parts of one
  // trial at a time.
  void Consume(size_t block) {
    TSlot& slot = slots_[block % ahead_];
    if (plan_.parts > 1) {
      for (size_t s = 0; s < sources_.size(); ++s) {
        std::vector<uint32_t>& total = trialCounts_[s];
        for (uint64_t c = 0; c < run_.cells; ++c) total[c] += slot.counts[s][c];
      }
      // Only the last part completes the trial. With 11 parts, blocks 0 to 9 just add their counts
      // and block 10 goes on to judge.
      if (block % plan_.parts != plan_.parts - 1) return;
      for (size_t s = 0; s < sources_.size(); ++s) {
        std::vector<uint32_t>& total = trialCounts_[s];
        Record(s, sources_[s].judge(total.data(),
                                    sources_[s].key + run_.firstTrial + block / plan_.parts));
        if (params_.keepCells)
          run_.sources[s].trialCells.push_back(sources_[s].judge.JudgedCounts(total.data()));
        // Copied, as the total is cleared and used again for the next trial.
        run_.sources[s].lastCounts = total;
        std::fill(total.begin(), total.end(), 0u);
      }
      ++done_;
    } else {
      for (size_t s = 0; s < sources_.size(); ++s) {
        for (const TTrialOutcome& outcome : slot.outcomes[s]) Record(s, outcome);
        for (TJudgedCounts& judged : slot.judged[s])
          run_.sources[s].trialCells.push_back(std::move(judged));
        // The slot holds the counts of the block's last trial. Swapping saves a copy and gives the
        // slot the former vector to fill again.
        run_.sources[s].lastCounts.swap(slot.counts[s]);
      }
      done_ += Work(block).count;
    }
    if (control_.progress) control_.progress(done_, plan_.trials);
    // Checked after the progress call, which may itself have set the flag. A run whose last trial
    // is done is complete and does not count as cancelled.
    if (control_.cancel != nullptr && control_.cancel->load() && done_ < plan_.trials)
      throw TRunCancelled();
  }

  void Record(size_t s, const TTrialOutcome& outcome) {
    run_.sources[s].chiSquare.push_back(outcome.chiSquare);
    run_.sources[s].pValue.push_back(outcome.pValue);
  }

  TLabRun& run_;
  std::deque<TRunSource>& sources_;
  const TLabControl& control_;
  const TLabParams& params_;
  const TBlockPlan plan_;
  const size_t ahead_;
  std::vector<TSlot> slots_;
  const unsigned jobs_;
  std::vector<std::vector<uint32_t>> trialCounts_;  // of the trial whose parts come in
  uint32_t done_ = 0;
};

// What the output says of a source's cells: unequal bins, and merged cells.
std::vector<std::string> CellNotes(const TLabParams& params, const TValueRange& range,
                                   uint64_t cells, const TLabSourceResult& result) {
  std::vector<std::string> notes;
  if (result.unequalCells) {
    // The smaller bin size, with the remainder spread one value to a bin: 11 values in 4 bins give
    // 2 or 3.
    const TUInt128 q = range.Count() / params.bins;
    notes.push_back(result.name + ": the bins hold " + IntegerText(q) + " or " +
                    IntegerText(q + 1) + " of the " + IntegerText(range.Count()) +
                    " values; each cell expects its exact share");
  }
  if (result.judgedCells < cells)
    notes.push_back(result.name + ": cells expecting fewer than " + std::to_string(kMinExpected) +
                    " samples are merged with the cells after them into " +
                    IntegerText(result.judgedCells) + " groups for the chi-square law");
  return notes;
}

}  // namespace

// The index counts from 1. Each slice ends where the next begins, so together they cover all
// trials: 10 trials in 3 slices give 3, 3 and 4. The products are taken in 64 bits, as they can
// exceed 32.
TTrialRange SliceTrials(uint32_t T, const TLabSlice& slice) {
  const uint64_t first = uint64_t{T} * (slice.index - 1) / slice.count;
  const uint64_t end = uint64_t{T} * slice.index / slice.count;
  return {static_cast<uint32_t>(first), static_cast<uint32_t>(end - first)};
}

const char* VerdictName(TVerdict verdict) { return verdict == TVerdict::Pass ? "pass" : "fail"; }

// An empty test name means a view. The test is made for one range, so each source needs its own.
std::unique_ptr<TLabTest> MakeRunTest(const TLabParams& params, const TValueRange& range) {
  if (params.test.empty()) return MakeViewTest(params.view, params.bins, range);
  const TTestInfo* info = FindTest(params.test);
  if (info == nullptr) throw TLabArgumentError("unknown test '" + params.test + "'");
  return info->make(TestArgs(*info, params.options), range);
}

void CheckLabParams(const TLabParams& params, const std::vector<TValueSource*>& sources) {
  if (!params.test.empty()) {
    if (params.trials < 1) throw TLabParamError("trials", 1, kLabMaxTrials);
    if (params.samples < 1) throw TLabParamError("samples", 1, kLabMaxSamples);
    std::vector<size_t> cells;
    for (TValueSource* source : sources) {
      const std::unique_ptr<TLabTest> test = MakeRunTest(params, source->Range());
      cells.push_back(test->Probabilities().size());
      if (cells.back() > kMaxCells)
        throw TLabArgumentError(params.test + ": " + std::to_string(cells.back()) +
                                " cells are more than the " + std::to_string(kMaxCells) +
                                " a run may have");
      // Built only for its exception, so an unusable model is refused before values are read.
      JudgeOf(*test, params.samples);
    }
    // RunLab takes the number of cells from the first source and sizes all counts by it, so the
    // two must agree.
    if (cells.size() == 2 && cells[0] != cells[1])
      throw TLabArgumentError("the " + params.test + " test has " + std::to_string(cells[0]) +
                              " cells for " + sources[0]->Name() + " and " +
                              std::to_string(cells[1]) + " for " + sources[1]->Name() +
                              ", whose ranges differ: test them one at a time");
    return;
  }
  const TLabViewFacts& view = ViewFacts(params.view);
  if (params.view != TLabView::Bytes && (params.bins < kLabMinBins || params.bins > view.maxBins))
    throw TLabParamError("bins", kLabMinBins, view.maxBins, std::string("for the ") + view.name +
                                     " view");
  if (params.trials < 1 || params.trials > kLabMaxTrials)
    throw TLabParamError("trials", 1, kLabMaxTrials);
  if (params.samples < 1 || params.samples > kLabMaxSamples)
    throw TLabParamError("samples", 1, kLabMaxSamples);
  // Written with negations so that a NaN, for which both comparisons are false, is refused too.
  if (!(params.level > 0) || !(params.level < kLabMaxLevel))
    throw TLabParamError("level", "a number between 0 and 0.5, such as 0.0001");
  if (params.view != TLabView::Bytes) {
    for (TValueSource* source : sources)
      if (source->Range().Count() < params.bins)
        throw TLabArgumentError(source->Name() + " gives " + IntegerText(source->Range().Count()) +
                                " values (" + RangeText(source->Range()) + "), so at most " +
                                IntegerText(source->Range().Count()) + " bins: with " +
                                std::to_string(params.bins) + " some bins could never be hit");
    return;
  }
  for (TValueSource* source : sources)
    if (source->Range().ByteBits() == 0)
      throw TLabArgumentError("the bytes view needs a source whose values cover 2^8, 2^16, "
                              "2^32 or 2^64 values exactly, or one less of 16, 32 or 64 bits, "
                              "and " + source->Name() + " gives " + RangeText(source->Range()));
}

// Works out means, second-level tests and verdict afresh from the trials, so it may be called
// again after they change. Without trials the means are 0 and the verdict is Pass.
void JudgeSource(TLabSourceResult& result, Extended level) {
  const size_t T = result.pValue.size();
  result.meanChiSquare = result.meanPValue = 0;
  for (size_t t = 0; t < T; ++t) {
    result.meanChiSquare += result.chiSquare[t];
    result.meanPValue += result.pValue[t];
  }
  if (T > 0) {
    result.meanChiSquare /= static_cast<Extended>(T);
    result.meanPValue /= static_cast<Extended>(T);
  }
  result.ks.reset();
  result.ad.reset();
  bool fails = false;
  if (T >= 2) {
    result.ks = KolmogorovSmirnov(result.pValue);
    result.ad = AndersonDarling(result.pValue);
    // Two tests share the level, so each gets half: at 0.0001 the smaller p must be below 0.00005
    // to fail.
    fails = std::min(result.ks->pValue, result.ad->pValue) < level / 2;
  } else if (T == 1) {
    // A single p-value is judged on both sides, since a fit that is too good is suspect as well:
    // at level 0.0001 it fails below 0.00005 or above 0.99995.
    fails = result.pValue[0] < level / 2 || result.pValue[0] > 1 - level / 2;
  }
  result.verdict = fails ? TVerdict::Fail : TVerdict::Pass;
}

TLabRun RunLab(const TLabParams& given, const std::vector<TValueSource*>& sources,
               const TLabControl& control) {
  CheckLabParams(given, sources);
  TLabRun run;
  run.params = given;
  // CheckLabParams does not look at bins for the bytes view, so the value given is replaced by the
  // real one before it is used or printed.
  if (run.params.view == TLabView::Bytes) run.params.bins = 256;
  const TLabParams& params = run.params;
  const TTrialRange trials = params.slice ? SliceTrials(params.trials, *params.slice)
                                          : TTrialRange{0, params.trials};
  run.firstTrial = trials.first;
  const unsigned jobs = ResolveJobs(control.jobs);

  // A deque builds its elements in place and does not move them when it grows, so a TRunSource
  // keeps its address.
  std::deque<TRunSource> runSources;
  for (size_t s = 0; s < sources.size(); ++s) {
    TRunSource& source = runSources.emplace_back(
        sources[s], MakeRunTest(params, sources[s]->Range()), params.samples);
    const TLabTest& test = *source.test;
    if (s == 0) run.cells = test.Probabilities().size();
    // Values or bytes before the slice: 3 earlier trials of 1000 samples at k = 2 make 6000. It is
    // 0 when k is 0, and that case is handled further down.
    const uint64_t skip = uint64_t{trials.first} * params.samples * source.k;
    if (skip > 0) {
      source.owned = OpenAt(*sources[s], test, skip);
      // A source that cannot jump has to read and drop the values before the slice.
      if (source.owned) {
        source.source = source.owned.get();
      } else if (const uint64_t got = Skip(*sources[s], test, skip); got < skip) {
        throw ShortInput(params, test, sources[s]->Name(), got, 0);
      }
    } else if (source.k == 0 && trials.first > 0) {  // count the trials before the slice's
      // These counts are thrown away; the trials are run only to find where the slice's first one
      // begins.
      std::vector<uint32_t> counts(run.cells);
      for (uint32_t t = 0; t < trials.first; ++t) {
        const TTrialRead read = test.CountTrial(*sources[s], params.samples, counts.data(), {});
        source.read += read.units;
        if (!read.complete) throw ShortInput(params, test, sources[s]->Name(), source.read, t);
      }
    }
    // Opening at 0 is a trial of whether the source can jump at all. One job reads in order, so it
    // has no need to.
    source.jumps = jobs > 1 && source.k > 0 && OpenAt(*source.source, test, 0) != nullptr;
    if (jobs > 1 && !source.jumps && source.source->Seed()) {  // a generator read in order
      source.owned = ReadAhead(*source.source, test.ReadsBytes());
      source.source = source.owned.get();
    }
    TLabSourceResult& result = run.sources.emplace_back();
    result.name = sources[s]->Name();
    result.seed = sources[s]->Seed();
    result.stream = sources[s]->StreamFormat();
    result.chiSquare.reserve(trials.count);
    result.pValue.reserve(trials.count);
    // Gives a run cancelled before its first trial a full set of zero counts.
    result.lastCounts.assign(run.cells, 0);
    result.unequalCells =
        params.test.empty() && UnequalBins(params.view, params.bins, sources[s]->Range());
    result.judgedCells = source.judge.JudgedCells();
    // Must follow the two assignments above, as the notes are made from unequalCells and
    // judgedCells.
    result.notes = CellNotes(params, sources[s]->Range(), run.cells, result);
  }

  // The runner keeps references to run and runSources, so both must be complete by now and outlive
  // it.
  TRunner runner(run, runSources, trials.count, control, jobs);
  try {
    runner.Run();
  } catch (const TRunCancelled&) {
    // Trials consumed so far are kept and judged below; other errors, such as input that ended,
    // pass through to the caller.
    run.cancelled = true;
  }
  run.trialsDone = runner.Done();
  for (TLabSourceResult& result : run.sources) JudgeSource(result, params.level);
  return run;
}
