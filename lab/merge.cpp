#include "lab/merge.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "lab/exact_number.h"
#include "lab/generators.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/sources.h"
#include "lab/streams.h"
#include "lab/test_catalogue.h"
#include "platform/error_text.h"
#include "platform/interrupt.h"

namespace {

using nlohmann::json;

// Room for the run's fields, the sources' names and their second level.
constexpr size_t kPartHeaderBytes = size_t{64} << 10;
// A trial of a source: two numbers and their exact texts, indented.
constexpr size_t kPartTrialBytes = 256;
// A cell of a trial kept for merge --detail: its observed and expected counts, indented.
constexpr size_t kPartCellBytes = 64;
// The most slices a refusal names one by one.
constexpr uint32_t kMissingNamed = 5;

[[noreturn]] void Refuse(const std::string& message) { throw TLabArgumentError(message); }

// What a first pass over the text finds without building the document: a key given twice
// (which the document would keep only once), the slice's trials and the number of sources.
class TPartScan final : public json::json_sax_t {
 public:
  std::string duplicate;  // the key given twice, if any
  uint64_t sliceTrials = 0;
  uint64_t cells = 0;
  size_t sources = 0;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(json::number_integer_t) override { return Value(); }
  bool number_unsigned(json::number_unsigned_t value) override {
    if (At("slice", "trials")) sliceTrials = value;
    if (frames_.size() == 1 && frames_[0].key == "cells") cells = value;
    return Value();
  }
  bool number_float(json::number_float_t, const std::string&) override { return Value(); }
  bool string(std::string&) override { return Value(); }
  bool binary(json::binary_t&) override { return Value(); }
  bool start_object(size_t) override {
    Value();
    frames_.push_back({true, {}, {}});
    return true;
  }
  bool key(std::string& name) override {
    if (!frames_.back().keys.insert(name).second) {
      duplicate = name;
      return false;
    }
    frames_.back().key = name;
    return true;
  }
  bool end_object() override {
    frames_.pop_back();
    return true;
  }
  bool start_array(size_t) override {
    Value();
    frames_.push_back({false, {}, {}});
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct TFrame {
    bool object;
    std::string key;
    std::set<std::string> keys;
  };
  bool At(const char* outer, const char* inner) const {
    return frames_.size() == 2 && frames_[0].key == outer && frames_[1].object &&
           frames_[1].key == inner;
  }
  bool Value() {
    if (frames_.size() == 2 && frames_[0].key == "sources" && !frames_[1].object) ++sources;
    return true;
  }
  std::vector<TFrame> frames_;
};

// The refusal of a part larger than its trials need.
std::string TooLarge(const std::string& name, size_t most) {
  return name + " is larger than a part of its trials can be (at most " + std::to_string(most) +
         " bytes)";
}

// A JSON pointer ("/sources/0/seed") as the messages name a field ("sources[0].seed").
std::string FieldName(const std::string& pointer) {
  std::string name;
  size_t at = 1;
  while (at <= pointer.size() && !pointer.empty()) {
    const size_t end = std::min(pointer.find('/', at), pointer.size());
    const std::string token = pointer.substr(at, end - at);
    const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    name += index ? "[" + token + "]" : (name.empty() ? "" : ".") + token;
    at = end + 1;
  }
  return EscapedText(name);
}

// Reads the fields of one part, refusing the first that is not what a part holds.
class TPartReader {
 public:
  explicit TPartReader(const std::string& name) : name_(EscapedText(name)) {}

  [[noreturn]] void Bad(const std::string& field, const std::string& what) const {
    Refuse(name_ + ": \"" + field + "\" " + what);
  }

  [[noreturn]] void Missing(const std::string& field) const {
    Refuse(name_ + " has no \"" + field + "\": not a part of a sliced run "
           "(rngchisq-cli test ... --slice K/M --format json)");
  }

  const json& Member(const json& object, const std::string& field, const char* key) const {
    const auto at = object.find(key);
    if (at == object.end()) Missing(field);
    return *at;
  }

  const json& Object(const json& object, const std::string& field, const char* key) const {
    const json& value = Member(object, field, key);
    if (!value.is_object()) Bad(field, "must be an object");
    return value;
  }

  uint64_t Unsigned(const json& object, const std::string& field, const char* key, uint64_t min,
                    uint64_t max) const {
    const json& value = Member(object, field, key);
    if (!value.is_number_unsigned() || value.get<uint64_t>() < min || value.get<uint64_t>() > max)
      Bad(field, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return value.get<uint64_t>();
  }

  std::string Text(const json& object, const std::string& field, const char* key) const {
    const json& value = Member(object, field, key);
    if (!value.is_string()) Bad(field, "must be a string");
    return value.get<std::string>();
  }

  // An exact number within lo ... hi.
  Extended Exact(const json& value, const std::string& field, Extended lo, Extended hi,
                 const char* range) const {
    const std::optional<Extended> number =
        value.is_string() ? ParseExactNumber(value.get<std::string>()) : std::nullopt;
    if (!number || !(*number >= lo && *number <= hi))
      Bad(field, std::string("must be the exact text of a number ") + range);
    return *number;
  }

  // A list of exactly n exact numbers within lo ... hi.
  std::vector<Extended> ExactList(const json& object, const std::string& field, const char* key,
                                  size_t n, Extended lo, Extended hi, const char* range) const {
    const json& list = Member(object, field, key);
    if (!list.is_array() || list.size() != n)
      Bad(field, "must list one number per trial of the slice (" + std::to_string(n) + ")");
    std::vector<Extended> values;
    for (size_t i = 0; i < n; ++i)
      values.push_back(Exact(list[i], field + "[" + std::to_string(i) + "]", lo, hi, range));
    return values;
  }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A part's run and slice, read and checked.
struct TPart {
  std::string name;  // as messages show it
  TLabRun run;
  TLabSlice slice;
};

// A 64-bit integer, signed or unsigned.
std::optional<TInt128> Integer64(const json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

// How a stream source was read: "word_bits" or "text_range".
TStreamFormat ReadStreamFormat(const TPartReader& r, const json& entry, const std::string& field) {
  if (entry.contains("text_range")) {
    const json& range = r.Object(entry, field + ".text_range", "text_range");
    const std::optional<TInt128> lo = Integer64(r.Member(range, field + ".text_range.lo", "lo"));
    const std::optional<TInt128> hi = Integer64(r.Member(range, field + ".text_range.hi", "hi"));
    const std::optional<TStreamFormat> format =
        lo && hi ? ParseTextRange(IntegerText(*lo) + ".." + IntegerText(*hi)) : std::nullopt;
    if (!format)
      r.Bad(field + ".text_range", "must hold two integers of 64 bits, lo < hi");
    return *format;
  }
  const auto bits = static_cast<int>(r.Unsigned(entry, field + ".word_bits", "word_bits", 8, 64));
  if (bits != 8 && bits != 16 && bits != 32 && bits != 64)
    r.Bad(field + ".word_bits", "must be 8, 16, 32 or 64");
  return TStreamFormat{bits, false, 0, 0};
}

TLabSourceResult ReadSource(const TPartReader& r, const json& entry, size_t s,
                            uint32_t sliceTrials, uint64_t cells) {
  const std::string field = "sources[" + std::to_string(s) + "]";
  if (!entry.is_object()) r.Bad(field, "must be an object");
  TLabSourceResult source;
  source.name = r.Text(entry, field + ".name", "name");
  if (source.name.empty()) r.Bad(field + ".name", "must not be empty");
  const json& seed = r.Member(entry, field + ".seed", "seed");
  if (!seed.is_null()) {
    // A generator NAME@SEED with a seed it takes.
    const size_t at = source.name.rfind('@');
    const TGeneratorInfo* info =
        at == std::string::npos ? nullptr : FindGenerator(source.name.substr(0, at));
    if (info == nullptr) r.Bad(field + ".seed", "must be null: " + EscapedText(source.name) +
                                                    " is not a generator NAME@SEED");
    source.seed = r.Unsigned(entry, field + ".seed", "seed", info->minSeed, info->maxSeed);
    if (source.name.substr(at + 1) != std::to_string(*source.seed))
      r.Bad(field + ".seed", "must be the seed of " + EscapedText(source.name));
  }
  if (!source.seed) source.stream = ReadStreamFormat(r, entry, field);
  // What the run found of the source's cells, which every part of the run must agree on.
  const json& unequal = r.Member(entry, field + ".unequal_cells", "unequal_cells");
  if (!unequal.is_boolean()) r.Bad(field + ".unequal_cells", "must be true or false");
  source.unequalCells = unequal.get<bool>();
  source.judgedCells = r.Unsigned(entry, field + ".judged_cells", "judged_cells", 2, cells);
  const json& notes = r.Member(entry, field + ".notes", "notes");
  if (!notes.is_array()) r.Bad(field + ".notes", "must be a list of texts");
  for (const json& note : notes) {
    if (!note.is_string()) r.Bad(field + ".notes", "must be a list of texts");
    source.notes.push_back(note.get<std::string>());
  }
  if (entry.contains("trial_cells")) {  // each trial's judged cells, kept for merge --detail
    const json& trials = r.Member(entry, field + ".trial_cells", "trial_cells");
    if (!trials.is_array() || trials.size() != sliceTrials)
      r.Bad(field + ".trial_cells", "must hold the cells of every trial of the slice");
    for (const json& trial : trials) {
      TJudgedCounts& judged = source.trialCells.emplace_back();
      try {
        judged.observed = trial.at("observed").get<std::vector<uint64_t>>();
        for (const double e : trial.at("expected").get<std::vector<double>>())
          judged.expected.push_back(e);
      } catch (const json::exception&) {
        r.Bad(field + ".trial_cells", "must hold lists of observed and expected counts");
      }
    }
  }
  const json& exact = r.Object(entry, field + ".exact", "exact");
  constexpr Extended kInfinity = HUGE_VALL;
  source.chiSquare = r.ExactList(exact, field + ".exact.chi_square", "chi_square", sliceTrials,
                                 0, std::nextafter(kInfinity, 0.0L), "from 0, finite");
  source.pValue =
      r.ExactList(exact, field + ".exact.p_value", "p_value", sliceTrials, 0, 1, "from 0 to 1");
  return source;
}

TPart ReadPart(const TLabPart& given) {
  const TPartReader r(given.name);
  TPartScan scan;
  const bool wellFormed = json::sax_parse(given.json, &scan);
  if (!scan.duplicate.empty()) r.Bad(EscapedText(scan.duplicate), "is given twice");
  if (!wellFormed) Refuse(r.Name() + " is not JSON: not a part of a sliced run");
  if (scan.sliceTrials == 0) r.Missing("slice.trials");
  const size_t most =
      LabPartBytesMax(scan.sliceTrials, std::min<size_t>(scan.sources, 2), scan.cells);
  if (given.json.size() > most) Refuse(TooLarge(r.Name(), most));
  const json document = json::parse(given.json);
  if (!document.is_object()) Refuse(r.Name() + " is not a part of a sliced run");

  TPart part;
  part.name = r.Name();
  r.Unsigned(document, "format_version", "format_version", kLabJsonVersion, kLabJsonVersion);
  TLabParams& p = part.run.params;
  if (document.contains("test")) {
    p.test = r.Text(document, "test", "test");
    const TTestInfo* test = FindTest(p.test);
    if (test == nullptr) r.Bad("test", "must be a test of rngchisq-cli tests");
    const json& options = r.Object(document, "options", "options");
    std::map<std::string, Extended> values;
    for (const TTestOption& option : test->options) {
      const std::string field = "options." + option.name;
      const json& value = r.Member(options, field, option.name.c_str());
      if (!value.is_number()) r.Bad(field, "must be a number");
      values[option.name] = value.get<double>();
    }
    try {
      p.options = TestArgs(*test, values);
    } catch (const TLabArgumentError& error) {
      Refuse(r.Name() + ": " + error.what());
    }
  } else {
    const std::string viewName = r.Text(document, "view", "view");
    const std::optional<TLabView> view = ParseView(viewName);
    if (!view) r.Bad("view", "must be bins, pairs, triples, bytes or null with a test");
    p.view = *view;
    const uint32_t minBins = p.view == TLabView::Bytes ? 256 : kLabMinBins;
    p.bins = static_cast<uint32_t>(
        r.Unsigned(document, "bins", "bins", minBins, ViewFacts(p.view).maxBins));
  }
  p.trials = static_cast<uint32_t>(r.Unsigned(document, "trials", "trials", 1, kLabMaxTrials));
  p.samples = r.Unsigned(document, "samples", "samples", 1, kLabMaxSamples);
  p.level = r.Exact(r.Member(document, "level_exact", "level_exact"), "level_exact",
                    std::nextafter(0.0L, 1.0L), std::nextafter(kLabMaxLevel, 0.0L),
                    "between 0 and 0.5");

  const json& slice = r.Object(document, "slice", "slice");
  part.slice.count = static_cast<uint32_t>(r.Unsigned(slice, "slice.count", "count", 1, p.trials));
  part.slice.index =
      static_cast<uint32_t>(r.Unsigned(slice, "slice.index", "index", 1, part.slice.count));
  p.slice = part.slice;
  const TTrialRange trials = SliceTrials(p.trials, part.slice);
  r.Unsigned(slice, "slice.trials", "trials", trials.count, trials.count);
  part.run.firstTrial = trials.first;
  part.run.trialsDone = trials.count;
  part.run.cells = p.test.empty() ? CellCount(p.view, p.bins)
                                  : r.Unsigned(document, "cells", "cells", 2, kMaxCells);

  const json& sources = r.Member(document, "sources", "sources");
  if (!sources.is_array() || sources.empty() || sources.size() > 2)
    r.Bad("sources", "must list one or two sources");
  for (size_t s = 0; s < sources.size(); ++s) {
    part.run.sources.push_back(ReadSource(r, sources[s], s, trials.count, part.run.cells));
    JudgeSource(part.run.sources.back(), p.level);
  }

  // Every other field is what the part's own trials give: the part as the runner writes it.
  const json diff = json::diff(json::parse(LabJson(part.run)), document);
  if (!diff.empty()) {
    const std::string op = diff[0]["op"], field = FieldName(diff[0]["path"]);
    if (op == "add") r.Bad(field, "is not a field of a part");
    if (op == "remove") r.Missing(field);
    r.Bad(field, "is not what the part's own fields and trials give");
  }
  return part;
}

std::string SourcesText(const TLabRun& run) {
  std::string text;
  for (const TLabSourceResult& source : run.sources) {
    text += (text.empty() ? "" : ", ") + EscapedText(source.name);
    if (source.stream && source.stream->text)
      text += " as text " + IntegerText(source.stream->lo) + ".." + IntegerText(source.stream->hi);
    else if (source.stream)
      text += " as " + std::to_string(source.stream->wordBits) + "-bit words";
  }
  return text;
}

// Refuses a part that does not belong to the run of the first, naming the first difference.
void CheckSameRun(const TPart& first, const TPart& part) {
  const TLabParams& a = first.run.params;
  const TLabParams& b = part.run.params;
  const auto differ = [&](const char* what, const std::string& x, const std::string& y) {
    Refuse(part.name + " and " + first.name + " are parts of different runs: their " + what +
           " differ (" + y + ", " + x + ")");
  };
  const auto what = [](const TLabParams& q) { return q.test.empty() ? ViewName(q.view) : q.test; };
  if (a.test != b.test || (a.test.empty() && a.view != b.view))
    differ("views or tests", what(a), what(b));
  if (a.options != b.options)
    differ("test options", TestOptionsText(*FindTest(a.test), a.options),
           TestOptionsText(*FindTest(b.test), b.options));
  if (a.bins != b.bins) differ("bins", std::to_string(a.bins), std::to_string(b.bins));
  if (a.trials != b.trials) differ("trials", std::to_string(a.trials), std::to_string(b.trials));
  if (a.samples != b.samples)
    differ("samples", std::to_string(a.samples), std::to_string(b.samples));
  if (a.level != b.level) differ("levels", ExactNumberText(a.level), ExactNumberText(b.level));
  bool sameSources = first.run.sources.size() == part.run.sources.size();
  for (size_t s = 0; sameSources && s < first.run.sources.size(); ++s)
    sameSources = first.run.sources[s].name == part.run.sources[s].name &&
                  first.run.sources[s].seed == part.run.sources[s].seed &&
                  first.run.sources[s].stream == part.run.sources[s].stream &&
                  first.run.sources[s].unequalCells == part.run.sources[s].unequalCells &&
                  first.run.sources[s].judgedCells == part.run.sources[s].judgedCells &&
                  first.run.sources[s].notes == part.run.sources[s].notes;
  if (!sameSources) differ("sources", SourcesText(first.run), SourcesText(part.run));
  if (first.slice.count != part.slice.count)
    differ("numbers of slices", std::to_string(first.slice.count),
           std::to_string(part.slice.count));
}

// Refuses a run whose slices are not all there, naming the first few missing and their count.
void CheckAllSlices(const std::map<uint32_t, const TPart*>& byIndex, uint32_t M) {
  const uint64_t missing = M - byIndex.size();
  if (missing == 0) return;
  std::string named;
  uint32_t shown = 0;
  for (uint32_t k = 1; k <= M && shown < kMissingNamed; ++k) {
    if (byIndex.contains(k)) continue;
    named += (named.empty() ? "" : ", ") + std::to_string(k);
    ++shown;
  }
  if (missing > shown) named += " and " + std::to_string(missing - shown) + " more";
  Refuse(std::string(missing == 1 ? "slice " : "slices ") + named + " of " + std::to_string(M) +
         " missing");
}

}  // namespace

size_t LabPartBytesMax(uint64_t sliceTrials, size_t sources, uint64_t cells) {
  return kPartHeaderBytes + static_cast<size_t>(sliceTrials) * sources *
                                (kPartTrialBytes + static_cast<size_t>(cells) * kPartCellBytes);
}

TLabPart ReadLabPart(const std::string& path) {
  // The runner writes "slice" before "sources": once the beginning has told the slice's
  // trials, the part may hold no more than they need; else what the largest run needs.
  size_t most = LabPartBytesMax(kLabMaxTrials, 2, kMaxCells);
  bool told = false;
  const std::optional<std::string> text = ReadWholeStream(path, [&](const std::string& soFar) {
    if (!told && soFar.size() <= kStreamBlockBytes) {  // the beginning, looked at once or twice
      TPartScan scan;
      json::sax_parse(soFar, &scan);
      told = scan.sliceTrials > 0 && scan.cells > 0;
      if (told) most = LabPartBytesMax(scan.sliceTrials, 2, scan.cells);
    }
    return most;
  });
  if (!text) Refuse(TooLarge(StreamMessageName(path), most));
  return {path, *text};
}

TLabRun MergeLabParts(const std::vector<TLabPart>& given) {
  if (given.empty()) Refuse("merge takes the parts of one run: PART...");
  std::vector<TPart> parts;
  for (const TLabPart& part : given) {
    ThrowIfInterrupted();
    parts.push_back(ReadPart(part));
  }
  const uint32_t M = parts.front().slice.count;
  std::map<uint32_t, const TPart*> byIndex;
  for (const TPart& part : parts) {
    CheckSameRun(parts.front(), part);
    const auto [at, added] = byIndex.emplace(part.slice.index, &part);
    if (!added)
      Refuse("slice " + std::to_string(part.slice.index) + " of " + std::to_string(M) +
             " is given twice: " + at->second->name + ", " + part.name);
  }
  CheckAllSlices(byIndex, M);

  TLabRun run = parts.front().run;
  run.params.slice.reset();
  run.firstTrial = 0;
  for (TLabSourceResult& source : run.sources) {
    source.chiSquare.clear();
    source.pValue.clear();
    source.trialCells.clear();
  }
  for (const auto& [index, part] : byIndex)
    for (size_t s = 0; s < run.sources.size(); ++s) {
      const TLabSourceResult& from = part->run.sources[s];
      TLabSourceResult& to = run.sources[s];
      to.chiSquare.insert(to.chiSquare.end(), from.chiSquare.begin(), from.chiSquare.end());
      to.pValue.insert(to.pValue.end(), from.pValue.begin(), from.pValue.end());
      to.trialCells.insert(to.trialCells.end(), from.trialCells.begin(), from.trialCells.end());
    }
  run.trialsDone = run.params.trials;
  for (TLabSourceResult& source : run.sources) JudgeSource(source, run.params.level);
  return run;
}
