/*
 * Turns a finished TLabRun into aligned text, one JSON object or CSV rows. All three read the
 * per-source vectors filled trial by trial and the summary set by JudgeSource, so the run must be
 * judged first. Text and CSV leave line by line through the caller's sink, while JSON is built
 * whole and returned. A run either has a test name or uses a view, and the text header and the
 * JSON fields follow that choice.
 */
#include "lab/lab_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "lab/exact_number.h"
#include "lab/output_text.h"
#include "platform/format.h"

namespace {

// A p-value of 0 makes A^2 infinite; a value that is not finite is written here without going
// through Format.
std::string StatisticText(Extended x) {
  return std::isfinite(x) ? Format("%.4f", {x}) : std::string("inf");
}

// A test's options as the header shows them, before its cells: "from 0, to 0.0625, ", or none.
std::string OptionsText(const TLabParams& p) {
  // p.test must name a known test, since the result of FindTest is used directly.
  const std::string text = TestOptionsText(*FindTest(p.test), p.options);
  return text.empty() ? text : text + ", ";
}

}  // namespace

void WriteLabText(const TLabRun& run, bool detail, const TLineSink& out) {
  const TLabParams& p = run.params;
  std::string sources;
  for (const TLabSourceResult& source : run.sources)
    sources += (sources.empty() ? "" : ", ") + source.name;
  // The bytes view has a fixed number of bins, so its header gives only the cells.
  const std::string bins = p.view == TLabView::Bytes ? "" : CountText(p.bins) + " bins, ";
  const std::string what = p.test.empty() ? std::string("view ") + ViewName(p.view) + ": " + bins
                                          : "test " + p.test + ": " + OptionsText(p);
  out(what + CountText(run.cells) + " cells, " + CountText(p.trials) + " trials of " +
      CountText(p.samples) + " samples, level " + ProbabilityText(p.level));
  out("sources: " + sources);
  for (const TLabSourceResult& source : run.sources)
    for (const std::string& note : source.notes) out("note: " + note);
  if (run.cancelled)
    out("cancelled after " + CountText(run.trialsDone) + " of " +
        CountText(p.trials) + " trials");

  // Starts at the length of the heading "source", so short names do not push the heading out of
  // line.
  size_t nameWidth = 6;
  for (const TLabSourceResult& source : run.sources)
    nameWidth = std::max(nameWidth, source.name.size());
  constexpr size_t kColumn = 14;
  // Names are padded to the left edge and cells to the right; the heading goes through the same
  // function as the rows, which keeps the columns in line.
  const auto row = [&](const std::string& name, std::initializer_list<std::string> cells) {
    std::string line = Padded(name, nameWidth, true);
    for (const std::string& cell : cells) line += Padded(cell, kColumn);
    return line;
  };
  out(row("source", {"mean chi-sq", "mean p", "KS D", "KS p", "A2", "AD p", "verdict"}));
  for (const TLabSourceResult& source : run.sources) {
    // With fewer than two trials there is no KS or AD result, and their four columns hold this
    // dash.
    const std::string none = "-";
    out(row(source.name,
            {ChiSquareText(source.meanChiSquare), ProbabilityText(source.meanPValue),
             source.ks ? Format("%.6f", {source.ks->statistic}) : none,
             source.ks ? ProbabilityText(source.ks->pValue) : none,
             source.ad ? StatisticText(source.ad->statistic) : none,
             source.ad ? ProbabilityText(source.ad->pValue) : none,
             VerdictName(source.verdict)}));
  }
  if (!detail) return;
  constexpr size_t kTrialColumn = 8;
  out(Padded("trial", kTrialColumn) + "  " + Padded("source", nameWidth, true) +
      Padded("chi-square", kColumn) + Padded("p", kColumn));
  // Goes up to trialsDone rather than the trials asked for, as a cancelled run has no entries
  // beyond it. Numbers count from 1 over the whole run: a slice with firstTrial 4 starts at trial
  // 5.
  for (uint32_t t = 0; t < run.trialsDone; ++t)
    for (const TLabSourceResult& source : run.sources)
      out(Padded(Format("%d", {run.firstTrial + t + 1}), kTrialColumn) + "  " + Padded(source.name, nameWidth, true) +
          Padded(ChiSquareText(source.chiSquare[t]), kColumn) +
          Padded(ProbabilityText(source.pValue[t]), kColumn));
}

std::string LabJson(const TLabRun& run) {
  const TLabParams& p = run.params;
  nlohmann::json sources = nlohmann::json::array();
  for (const TLabSourceResult& source : run.sources) {
    // A fresh object per source; optional parts are added only when the run has them, while ks and
    // ad are present as null when there is no result.
    nlohmann::json entry;
    entry["name"] = source.name;
    entry["seed"] = source.seed ? nlohmann::json(*source.seed) : nlohmann::json(nullptr);
    nlohmann::json chi = nlohmann::json::array(), prob = nlohmann::json::array();
    // JsonNumber rather than the plain value, because an Extended may lie outside a double's
    // range: 1e-700 becomes the text "1.000000e-700".
    for (Extended x : source.chiSquare) chi.push_back(JsonNumber(x));
    for (Extended x : source.pValue) prob.push_back(JsonNumber(x));
    entry["chi_square"] = chi;
    entry["p_value"] = prob;
    if (!source.trialCells.empty()) {  // each trial's judged cells, to recompute its statistic
      nlohmann::json trials = nlohmann::json::array();
      for (const TJudgedCounts& judged : source.trialCells) {
        nlohmann::json expected = nlohmann::json::array();
        for (Extended e : judged.expected) expected.push_back(JsonNumber(e));
        trials.push_back({{"observed", judged.observed}, {"expected", expected}});
      }
      entry["trial_cells"] = trials;
    }
    entry["mean_chi_square"] = JsonNumber(source.meanChiSquare);
    entry["mean_p_value"] = JsonNumber(source.meanPValue);
    entry["ks"] = source.ks ? nlohmann::json{{"statistic", JsonNumber(source.ks->statistic)},
                                             {"p_value", JsonNumber(source.ks->pValue)},
                                             {"at", JsonNumber(source.ks->at)}}
                            : nlohmann::json(nullptr);
    entry["ad"] = source.ad ? nlohmann::json{{"statistic", JsonNumber(source.ad->statistic)},
                                             {"p_value", JsonNumber(source.ad->pValue)}}
                            : nlohmann::json(nullptr);
    entry["verdict"] = VerdictName(source.verdict);
    entry["unequal_cells"] = source.unequalCells;
    entry["judged_cells"] = source.judgedCells;
    // The cells' counts add up to the number of samples, which takes one degree of freedom: 16
    // judged cells give 15.
    entry["degrees_of_freedom"] = source.judgedCells - 1;
    entry["notes"] = source.notes;
    if (run.params.slice) {  // what merging the parts needs to give the whole run's numbers
      nlohmann::json exactChi = nlohmann::json::array(), exactProb = nlohmann::json::array();
      // JsonNumber above may round an Extended to a double, so means and second-level tests
      // recomputed from those numbers could differ in the last digits.
      for (Extended x : source.chiSquare) exactChi.push_back(ExactNumberText(x));
      for (Extended x : source.pValue) exactProb.push_back(ExactNumberText(x));
      entry["exact"] = {{"chi_square", exactChi}, {"p_value", exactProb}};
    }
    sources.push_back(entry);
  }
  // For a test the view is null, and bins, entered here for both kinds of run, is taken out again
  // below.
  nlohmann::json result = {{"view", p.test.empty() ? nlohmann::json(ViewName(p.view)) : nlohmann::json(nullptr)},
                           {"bins", p.bins},
                           {"cells", run.cells},
                           {"trials", p.trials},
                           {"trials_done", run.trialsDone},
                           {"samples", p.samples},
                           {"level", JsonNumber(p.level)},
                           {"sources", sources}};
  if (!p.test.empty()) {
    result["test"] = p.test;
    nlohmann::json options = nlohmann::json::object();
    for (const TTestOption& option : FindTest(p.test)->options) {
      const Extended value = p.options.at(option.name);
      // Options are held as Extended whatever their kind; the cast makes a whole number appear as
      // 5 and not as 5.0.
      options[option.name] =
          option.fraction ? JsonNumber(value) : nlohmann::json(static_cast<uint64_t>(value));
    }
    result["options"] = options;
    result.erase("bins");
  }
  if (p.slice) {
    // Here first_trial counts from 1 and trials is the number done in this slice, while the outer
    // "trials" remains that of the whole run.
    result["slice"] = {{"index", p.slice->index},
                       {"count", p.slice->count},
                       {"first_trial", run.firstTrial + 1},
                       {"trials", run.trialsDone}};
    result["level_exact"] = ExactNumberText(p.level);
    result["stream_format"] = run.streamFormat;
  }
  return result.dump();
}

// Writes rows of 13 fields, so 12 separating commas each. The trial rows of all sources come first
// and the summaries follow, told apart by "all" in the trial column.
void WriteLabCsv(const TLabRun& run, const TLineSink& out) {
  out("source,trial,chi_square,p_value,mean_chi_square,mean_p_value,ks_d,ks_p,a2,ad_p,verdict,"
      "unequal_cells,judged_cells");
  // The nine commas at the end of a trial row stand for the nine summary fields, from
  // mean_chi_square to judged_cells, left empty.
  for (const TLabSourceResult& source : run.sources)
    for (size_t t = 0; t < source.pValue.size(); ++t)
      out(CsvField(source.name) + "," + std::to_string(run.firstTrial + t + 1) + "," +
          PlainNumber(source.chiSquare[t]) + "," + PlainNumber(source.pValue[t]) + ",,,,,,,,,");
  for (const TLabSourceResult& source : run.sources) {
    // After "all" the chi_square and p_value fields stay empty, which puts the means in columns
    // five and six.
    std::string row = CsvField(source.name) + ",all,,," + PlainNumber(source.meanChiSquare) +
                      "," + PlainNumber(source.meanPValue);
    // The separator goes first on its own: "," + std::string trips GCC 12's -Wrestrict.
    row += ',';
    // Without a result the lone comma still separates two empty fields, so the verdict stays in
    // its column.
    row += source.ks ? PlainNumber(source.ks->statistic) + "," + PlainNumber(source.ks->pValue)
                     : std::string(",");
    row += ',';
    row += source.ad ? PlainNumber(source.ad->statistic) + "," + PlainNumber(source.ad->pValue)
                     : std::string(",");
    out(row + "," + VerdictName(source.verdict) + "," + (source.unequalCells ? "yes" : "no") +
        "," + std::to_string(source.judgedCells));
  }
}
