/*
 * Rebuilds one run from the JSON texts of its slices. MergeLabParts reads each text into a TPart,
 * compares it with the first one given, and files it by slice index, refusing repeats and gaps
 * before it joins anything. The trial results are then appended source by source in slice order,
 * and JudgeSource is called on the joined results. Refusals leave through Refuse as
 * TLabArgumentError, with the name of the part where one is to blame.
 */
#include "lab/merge.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "lab/exact_number.h"
#include "lab/lab_errors.h"
#include "lab/test_catalogue.h"

namespace {

using nlohmann::json;

// A part's fields, read and checked.
struct TPart {
  std::string name;
  // Its result lists hold this slice's trials alone, while params.trials is the number of the
  // whole run.
  TLabRun run;
  TLabSlice slice;
  // The trial count the part states for itself; ReadPart holds it against the result lists and
  // against SliceTrials.
  uint32_t sliceTrials = 0;
};

// Being noreturn, it lets Get end in a catch block without returning a value.
[[noreturn]] void Refuse(const std::string& message) { throw TLabArgumentError(message); }

// The reference points into object, so the document it came from must outlive every use of it.
const json& Field(const TPart& part, const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key))
    Refuse(part.name + " has no \"" + key + "\": not a part of a sliced run "
           "(rngchisq-cli test ... --slice K/M --format json)");
  return object.at(key);
}

// Only the JSON library's exceptions, such as a wrong type, are reworded here; Field's refusal of
// an absent key passes through with its own message.
template <class T>
T Get(const TPart& part, const json& object, const char* key) {
  try {
    return Field(part, object, key).get<T>();
  } catch (const json::exception&) {
    Refuse(part.name + ": \"" + key + "\" is not what a part of a sliced run holds");
  }
}

// The level, the chi-squares and the p-values travel as text and are read here, so they never pass
// through a double on their way to Extended.
Extended Exact(const TPart& part, const std::string& text) {
  const std::optional<Extended> value = ParseExactNumber(text);
  if (!value) Refuse(part.name + ": '" + text + "' is not a number");
  return *value;
}

TPart ReadPart(const TLabPart& given) {
  TPart part;
  // Set before anything is read, because the refusals below begin with it.
  part.name = given.name;
  json document;
  try {
    document = json::parse(given.json);
  } catch (const json::exception&) {
    Refuse(part.name + " is not JSON: not a part of a sliced run");
  }
  const json& slice = Field(part, document, "slice");
  part.slice.index = Get<uint32_t>(part, slice, "index");
  part.slice.count = Get<uint32_t>(part, slice, "count");
  part.sliceTrials = Get<uint32_t>(part, slice, "trials");
  TLabParams& p = part.run.params;
  // The key decides the kind of run: a test brings its options, and without one the view and its
  // bins are read instead.
  if (document.contains("test")) {
    p.test = Get<std::string>(part, document, "test");
    const TTestInfo* test = FindTest(p.test);
    if (test == nullptr) Refuse(part.name + ": unknown test");
    // The catalogue's entry says which options to look for, and each must be in the part. TestArgs
    // then turns the named values into params.options; its own refusals get the part's name put in
    // front.
    std::map<std::string, Extended> options;
    for (const TTestOption& option : test->options)
      options[option.name] = Get<double>(part, Field(part, document, "options"), option.name.c_str());
    try {
      p.options = TestArgs(*test, options);
    } catch (const TLabArgumentError& error) {
      Refuse(part.name + ": " + error.what());
    }
  } else {
    const std::optional<TLabView> view = ParseView(Get<std::string>(part, document, "view"));
    if (!view) Refuse(part.name + ": unknown view");
    p.view = *view;
    p.bins = Get<uint32_t>(part, document, "bins");
  }
  p.trials = Get<uint32_t>(part, document, "trials");
  p.samples = Get<uint64_t>(part, document, "samples");
  p.level = Exact(part, Get<std::string>(part, document, "level_exact"));
  part.run.cells = Get<uint64_t>(part, document, "cells");
  part.run.streamFormat = Get<std::string>(part, document, "stream_format");
  const json& sources = Field(part, document, "sources");
  if (!sources.is_array()) Refuse(part.name + ": \"sources\" is not a list");
  for (const json& entry : sources) {
    TLabSourceResult& source = part.run.sources.emplace_back();
    source.name = Get<std::string>(part, entry, "name");
    const json& seed = Field(part, entry, "seed");
    // The key must be there even for a source without a seed, where it is null and source.seed
    // keeps its initial value.
    if (!seed.is_null()) source.seed = Get<uint64_t>(part, entry, "seed");
    source.unequalCells = Get<bool>(part, entry, "unequal_cells");
    source.judgedCells = Get<uint64_t>(part, entry, "judged_cells");
    source.notes = Get<std::vector<std::string>>(part, entry, "notes");
    const json& exact = Field(part, entry, "exact");
    for (const std::string& x : Get<std::vector<std::string>>(part, exact, "chi_square"))
      source.chiSquare.push_back(Exact(part, x));
    for (const std::string& x : Get<std::vector<std::string>>(part, exact, "p_value"))
      source.pValue.push_back(Exact(part, x));
    // The cells of each trial are optional, but a source that has them needs one entry per trial
    // of the slice, or the joined list would no longer line up with the trials.
    if (entry.contains("trial_cells")) {
      for (const json& trial : Field(part, entry, "trial_cells")) {
        TJudgedCounts& judged = source.trialCells.emplace_back();
        judged.observed = Get<std::vector<uint64_t>>(part, trial, "observed");
        for (const double e : Get<std::vector<double>>(part, trial, "expected"))
          judged.expected.push_back(e);
      }
      if (source.trialCells.size() != part.sliceTrials)
        Refuse(part.name + ": " + source.name + " has not the cells of every trial of the slice");
    }
    // The merge appends these lists without looking at their lengths, so this check is what keeps
    // the results of later slices at their own trials.
    if (source.chiSquare.size() != part.sliceTrials || source.pValue.size() != part.sliceTrials)
      Refuse(part.name + ": " + source.name + " has not one result per trial of the slice");
  }
  // Comes before SliceTrials is given the slice. Indexes start at 1, so slice 3 of 2, slice 0 of 2
  // and slice 1 of 0 are all refused here.
  if (part.slice.count < 1 || part.slice.index < 1 || part.slice.index > part.slice.count)
    Refuse(part.name + ": slice " + std::to_string(part.slice.index) + " of " +
           std::to_string(part.slice.count) + " is not a slice");
  if (SliceTrials(p.trials, part.slice).count != part.sliceTrials)
    Refuse(part.name + ": slice " + std::to_string(part.slice.index) + " of " +
           std::to_string(part.slice.count) + " of " + std::to_string(p.trials) +
           " trials does not hold " + std::to_string(part.sliceTrials));
  return part;
}

std::string SourcesText(const TLabRun& run) {
  std::string text;
  for (const TLabSourceResult& source : run.sources)
    text += (text.empty() ? "" : ", ") + source.name;
  return text;
}

// Refuses a part that does not belong to the run of the first, naming the first difference.
void CheckSameRun(const TPart& first, const TPart& part) {
  const TLabParams& a = first.run.params;
  const TLabParams& b = part.run.params;
  // x is the first part's value and y this part's; y is printed before x to match the order of the
  // two names. A part2 of 2001 samples against a part1 of 2000 ends in "(2001, 2000)".
  const auto differ = [&](const char* what, const std::string& x, const std::string& y) {
    Refuse(part.name + " and " + first.name + " are parts of different runs: their " + what +
           " differ (" + y + ", " + x + ")");
  };
  const auto what = [](const TLabParams& q) { return q.test.empty() ? ViewName(q.view) : q.test; };
  // Views count only when neither run names a test.
  if (a.test != b.test || (a.test.empty() && a.view != b.view))
    differ("views or tests", what(a), what(b));
  // The tests are equal by now, and ReadPart fills options only for a test it found in the
  // catalogue, so both FindTest results can be dereferenced here.
  if (a.options != b.options)
    differ("test options", TestOptionsText(*FindTest(a.test), a.options),
           TestOptionsText(*FindTest(b.test), b.options));
  if (a.bins != b.bins) differ("bins", std::to_string(a.bins), std::to_string(b.bins));
  if (a.trials != b.trials) differ("trials", std::to_string(a.trials), std::to_string(b.trials));
  if (a.samples != b.samples)
    differ("samples", std::to_string(a.samples), std::to_string(b.samples));
  // Compared without tolerance and shown as exact text, so that two levels apart only in their
  // last digits do not look alike in the message.
  if (a.level != b.level) differ("levels", ExactNumberText(a.level), ExactNumberText(b.level));
  if (first.run.streamFormat != part.run.streamFormat)
    differ("stream formats", first.run.streamFormat, part.run.streamFormat);
  // Sources must agree in order as well, since the merge pairs them by position. Comparing the
  // sizes first keeps s valid in both lists.
  bool sameSources = first.run.sources.size() == part.run.sources.size();
  for (size_t s = 0; sameSources && s < first.run.sources.size(); ++s)
    sameSources = first.run.sources[s].name == part.run.sources[s].name &&
                  first.run.sources[s].seed == part.run.sources[s].seed;
  if (!sameSources) differ("sources", SourcesText(first.run), SourcesText(part.run));
  if (first.slice.count != part.slice.count)
    differ("numbers of slices", std::to_string(first.slice.count),
           std::to_string(part.slice.count));
}

}  // namespace

TLabRun MergeLabParts(const std::vector<TLabPart>& given) {
  if (given.empty()) Refuse("merge takes the parts of one run: PART...");
  std::vector<TPart> parts;
  for (const TLabPart& part : given) parts.push_back(ReadPart(part));
  const uint32_t M = parts.front().slice.count;
  // The pointers lead into parts, which is complete by now and must not grow while they are in
  // use.
  std::map<uint32_t, const TPart*> byIndex;
  for (const TPart& part : parts) {
    CheckSameRun(parts.front(), part);
    // emplace keeps the earlier entry when the index is taken, so at names the part that came
    // first.
    const auto [at, added] = byIndex.emplace(part.slice.index, &part);
    if (!added)
      Refuse("slice " + std::to_string(part.slice.index) + " of " + std::to_string(M) +
             " is given twice: " + at->second->name + ", " + part.name);
  }
  std::string missing;
  for (uint32_t k = 1; k <= M; ++k)
    if (!byIndex.contains(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
  // A comma in the list means more than one number: with only part 1 of 3 it is "2, 3" and the
  // message says "slices".
  if (!missing.empty())
    Refuse("slice" + std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing +
           " of " + std::to_string(M) + " missing");

  // Whichever part was given first lends its parameters, source names, seeds and notes; its
  // results are cleared because it need not be slice 1.
  TLabRun run = parts.front().run;
  run.params.slice.reset();
  run.streamFormat.clear();
  for (TLabSourceResult& source : run.sources) {
    source.chiSquare.clear();
    source.pValue.clear();
    source.trialCells.clear();
  }
  // The map runs by rising index whatever the order of the arguments, so trials are appended in
  // the order of the run.
  for (const auto& [index, part] : byIndex)
    for (size_t s = 0; s < run.sources.size(); ++s) {
      const TLabSourceResult& from = part->run.sources[s];
      TLabSourceResult& to = run.sources[s];
      to.chiSquare.insert(to.chiSquare.end(), from.chiSquare.begin(), from.chiSquare.end());
      to.pValue.insert(to.pValue.end(), from.pValue.begin(), from.pValue.end());
      to.trialCells.insert(to.trialCells.end(), from.trialCells.begin(), from.trialCells.end());
    }
  run.trialsDone = run.params.trials;
  // Must follow the joining, so that the judgement covers the trials of all slices.
  for (TLabSourceResult& source : run.sources) JudgeSource(source, run.params.level);
  return run;
}
