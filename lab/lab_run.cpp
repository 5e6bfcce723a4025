#include "lab/lab_run.h"

#include <algorithm>

#include "lab/binning.h"
#include "lab/chi_square.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"

namespace {

// The largest B of a view: its cells stay within kMaxCells.
uint32_t MaxBins(TLabView view) {
  switch (view) {
    case TLabView::Pairs:
      return 4096;
    case TLabView::Triples:
      return 256;
    case TLabView::Bins:
    case TLabView::Bytes:
      break;
  }
  return 65536;
}

std::string RangeText(const TValueRange& range) {
  return IntegerText(range.min) + ".." + IntegerText(range.Max());
}

}  // namespace

const char* VerdictName(TVerdict verdict) { return verdict == TVerdict::Pass ? "pass" : "fail"; }

void CheckLabParams(const TLabParams& params, const std::vector<TValueSource*>& sources) {
  if (params.view != TLabView::Bytes && (params.bins < 2 || params.bins > MaxBins(params.view)))
    throw TLabArgumentError(std::string("--bins takes an integer from 2 to ") +
                            std::to_string(MaxBins(params.view)) + " for the " +
                            ViewName(params.view) + " view");
  if (params.trials < 1) throw TLabArgumentError("--trials takes an integer from 1");
  if (params.samples < 1) throw TLabArgumentError("--samples takes an integer from 1");
  if (params.view != TLabView::Bytes) return;
  for (TValueSource* source : sources)
    if (source->Range().WholeBits() == 0)
      throw TLabArgumentError("the bytes view needs a source whose values cover 2^8, 2^16, "
                              "2^32 or 2^64 values exactly, and " + source->Name() +
                              " gives " + RangeText(source->Range()));
}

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
    fails = result.ks->pValue < level || result.ad->pValue < level;
  } else if (T == 1) {
    fails = result.pValue[0] < level || result.pValue[0] > 1 - level;
  }
  result.verdict = fails ? TVerdict::Fail : TVerdict::Pass;
}

TLabRun RunLab(const TLabParams& given, const std::vector<TValueSource*>& sources,
               const TLabControl& control) {
  CheckLabParams(given, sources);
  TLabRun run;
  run.params = given;
  if (run.params.view == TLabView::Bytes) run.params.bins = 256;
  const TLabParams& params = run.params;
  run.cells = CellCount(params.view, params.bins);
  const uint64_t perTrial =
      params.samples * static_cast<uint64_t>(ValuesPerSample(params.view));

  std::vector<TBinner> binners;
  for (TValueSource* source : sources) {
    binners.emplace_back(params.bins, source->Range());
    TLabSourceResult& result = run.sources.emplace_back();
    result.name = source->Name();
    result.seed = source->Seed();
    result.chiSquare.reserve(params.trials);
    result.pValue.reserve(params.trials);
    result.lastCounts.assign(run.cells, 0);
  }
  std::vector<uint32_t> counts(run.cells);
  const auto cancelled = [&] { return control.cancel != nullptr && control.cancel->load(); };

  for (uint32_t t = 0; t < params.trials && !run.cancelled; ++t) {
    for (size_t s = 0; s < sources.size() && !run.cancelled; ++s) {
      std::fill(counts.begin(), counts.end(), 0u);
      const uint64_t got = CountTrial(*sources[s], params.view, binners[s], params.samples,
                                      counts.data(), control.cancel);
      if (got < perTrial) {
        if (cancelled()) {
          run.cancelled = true;
          break;
        }
        throw TLabRunError(sources[s]->Name() + ": input ended after " +
                           std::to_string(t * perTrial + got) + (params.view == TLabView::Bytes
                                                                     ? " bytes; "
                                                                     : " values; ") +
                           std::to_string(params.trials) + " trials of " +
                           std::to_string(params.samples) + " " + SampleNoun(params.view) +
                           " need " + std::to_string(params.trials * perTrial));
      }
      TLabSourceResult& result = run.sources[s];
      const Extended chiSquare = ChiSquareStatistic(counts.data(), run.cells, params.samples);
      result.chiSquare.push_back(chiSquare);
      result.pValue.push_back(ChiSquareTail(run.cells - 1, chiSquare));
      result.lastCounts.swap(counts);
    }
    if (run.cancelled) break;
    // Every source has its trial t: the trial is done.
    run.trialsDone = t + 1;
    if (control.progress) control.progress(run.trialsDone, params.trials);
    if (cancelled() && run.trialsDone < params.trials) run.cancelled = true;
  }
  for (TLabSourceResult& result : run.sources) {
    result.chiSquare.resize(run.trialsDone);
    result.pValue.resize(run.trialsDone);
    JudgeSource(result, params.level);
  }
  return run;
}
