/*
 * Turns a TBatteryRun into text lines, one JSON object or CSV rows, reading the run and changing
 * nothing in it. Text and CSV leave line by line through the caller's sink, while the JSON comes
 * back as one string. The writers share one indexing rule: run.done[i].sources[s] belongs to
 * run.sources[s], and its tests[t] to the tier's tests[t]. An empty optional there means that the
 * source has no result at that length, so each use checks it first. The text is a header, a line
 * per finished length and a summary; the header needs no finished length, so it can go out before
 * the first one.
 */
#include "lab/battery_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "lab/output_text.h"
#include "platform/format.h"

namespace {

// The first five are the columns of the summary's table, whose headings and rows must use the same
// widths to line up. kLengthWidth is the first column of the per-length lines and of their
// heading.
constexpr size_t kTestWidth = 14, kOptionsWidth = 38, kStatisticWidth = 16, kPWidth = 24,
                 kVerdictWidth = 9, kLengthWidth = 10;

std::string TestText(const TBatteryTest& test) {
  const std::string options = BatteryTestOptions(test);
  return BatteryTestName(test) + (options.empty() ? "" : " " + options);
}

// The index of the test with the smallest p (its retest's when it was retested), or none.
std::optional<size_t> SmallestP(const TBatterySourceLength& result) {
  // Tests that were not judged are skipped, as their p says nothing. The strict comparison keeps
  // the earlier test on a tie.
  std::optional<size_t> smallest;
  // A retest replaces the first p only if it was judged, which retestSamples above 0 shows. A test
  // with p 0.00001 and a retest of 0.4 competes as 0.4; without a judged retest it stays at
  // 0.00001.
  const auto p = [](const TBatteryTestResult& t) {
    return t.retested && t.retestSamples > 0 ? t.retestPValue : t.pValue;
  };
  for (size_t t = 0; t < result.tests.size(); ++t)
    if (result.tests[t].judged && (!smallest || p(result.tests[t]) < p(result.tests[*smallest])))
      smallest = t;
  return smallest;
}

// Shows the first p even when a retest followed. "no retest" means that one was due but could not
// be judged on the data that came after.
std::string PText(const TBatteryTestResult& test) {
  std::string text = ProbabilityText(test.pValue);
  if (test.retested)
    text += test.retestSamples > 0 ? ", retest " + ProbabilityText(test.retestPValue)
                                   : ", no retest";
  return text;
}

// The cell of one source in a length's line.
std::string LengthCell(const TBatteryRun& run, const TBatterySourceLength& result) {
  std::string text = VerdictName(result.verdict);
  const std::optional<size_t> smallest = SmallestP(result);
  // With no judged test there is no p to show, and the verdict stands alone.
  if (!smallest) return text;
  const TBatteryTestResult& test = result.tests[*smallest];
  text += "  p " + PText(test) + " (" + TestText(run.params.tier->tests[*smallest]) + ")";
  return text;
}

std::string StreamText(const TBatteryRun& run, const TBatterySource& source) {
  return source.name + (source.jumps ? " made in blocks on " + std::to_string(run.jobs) +
                                           " workers by jumping ahead"
                                     : " read once in order");
}

// JSON null keeps "no such length" apart from a count of 0.
nlohmann::json OptionalBytes(const std::optional<uint64_t>& bytes) {
  return bytes ? nlohmann::json(*bytes) : nlohmann::json(nullptr);
}

}  // namespace

std::string LengthText(uint64_t bytes) {
  constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  std::string unit;
  uint64_t value = bytes;
  for (const char* name : kUnits) {
    // Zero divides evenly for ever, so without its own check it would come out as 0 PiB instead of
    // 0 bytes.
    if (value == 0 || value % 1024 != 0) break;
    value /= 1024;
    unit = name;
  }
  return unit.empty() ? CountText(bytes) + " bytes" : CountText(value) + " " + unit;
}

std::optional<size_t> LastLengthOf(const TBatteryRun& run, size_t source) {
  // Runs backwards because a stopped source has empty entries in the later lengths. The decrement
  // inside the test lets the unsigned index reach 0 without wrapping, and an empty run.done skips
  // the loop.
  for (size_t i = run.done.size(); i-- > 0;)
    if (run.done[i].sources[source]) return i;
  return std::nullopt;
}

void WriteBatteryTiers(const TBatteryTier* only, const TLineSink& out) {
  for (const TBatteryTier& tier : BatteryTiers()) {
    // Compares addresses, not names: the pointer must be to an element of BatteryTiers() itself,
    // as a copy of a tier would match nothing.
    if (only != nullptr && only != &tier) continue;
    out(tier.name + ": " + tier.purpose + "; " + LengthText(tier.length) + " of each source");
    for (const TBatteryTest& test : tier.tests) {
      const std::string options = BatteryTestOptions(test);
      out("  " + (options.empty() ? BatteryTestName(test)
                                  : Padded(BatteryTestName(test), kTestWidth, true) + options));
    }
  }
}

void WriteBatteryHeader(const TBatteryRun& run, const TLineSink& out) {
  const TBatteryTier& tier = *run.params.tier;
  // "Both tails" is 2 * min(p, 1 - p) in the runner, so a p of 0.999 counts as 0.002, the same as
  // a p of 0.001. A test that Holm already rejects fails at once and gets no retest.
  out("battery " + tier.name + ": " + std::to_string(tier.tests.size()) + " tests, level " +
      ProbabilityText(run.params.level) + " (a p near 0 or near 1 fails, after Holm's "
      "correction over the tests; one that is suspicious, below " + ProbabilityText(kSuspicious) +
      " on both tails, is retested once on fresh data)");
  // With a single length the level per length equals the whole level, so it is not repeated.
  // Otherwise the level is shared evenly: 0.01 over 10 lengths leaves 0.001 for each.
  if (run.lengths.size() == 1) {
    out("length: " + LengthText(run.lengths[0]));
  } else {
    out("lengths: " + LengthText(run.lengths.front()) + " doubling to " +
        LengthText(run.lengths.back()) + ", " + std::to_string(run.lengths.size()) +
        " lengths at level " + ProbabilityText(run.lengthLevel) +
        " each; the run stops at the first length a source fails");
  }
  std::string sources, streams;
  for (const TBatterySource& source : run.sources) {
    sources += (sources.empty() ? "" : ", ") + source.name;
    streams += (streams.empty() ? "" : "; ") + StreamText(run, source);
  }
  out("sources: " + sources);
  out("streams: " + streams + "; every test counts the same values");
  std::string line = Padded("length", kLengthWidth, true);
  // The 56 columns per source must match those in WriteBatteryLength. The last name is added
  // unpadded after the loop, so run.sources must not be empty.
  for (size_t s = 0; s + 1 < run.sources.size(); ++s) line += Padded(run.sources[s].name, 56, true);
  out(line + run.sources.back().name);
}

// The index must be below run.done.size(). The runner calls lengthDone right after it appends a
// length, so at that moment the newest line is run.done.size() - 1.
void WriteBatteryLength(const TBatteryRun& run, size_t index, const TLineSink& out) {
  const TBatteryLength& length = run.done[index];
  std::string line = Padded(LengthText(length.bytes), kLengthWidth, true);
  for (size_t s = 0; s < length.sources.size(); ++s) {
    const std::string cell = length.sources[s] ? LengthCell(run, *length.sources[s]) : "-";
    line += s + 1 < length.sources.size() ? Padded(cell, 56, true) : cell;
  }
  out(line);
}

void WriteBatterySummary(const TBatteryRun& run, const TLineSink& out) {
  const TBatteryTier& tier = *run.params.tier;
  std::vector<std::optional<size_t>> last;
  // Sources can stop at different lengths, so each one's columns show its own last result, and the
  // heading names that length.
  for (size_t s = 0; s < run.sources.size(); ++s) last.push_back(LastLengthOf(run, s));
  // One source's three columns together, 16 + 24 + 9 = 49, which its name and length span in the
  // line above the headings.
  const size_t group = kStatisticWidth + kPWidth + kVerdictWidth;
  std::string names(kTestWidth + kOptionsWidth, ' ');
  std::string heads = Padded("test", kTestWidth, true) + Padded("options", kOptionsWidth, true);
  for (size_t s = 0; s < run.sources.size(); ++s) {
    const std::string at =
        last[s] ? " at " + LengthText(run.done[*last[s]].bytes) : std::string(": no length");
    names += Padded(Padded(run.sources[s].name + at, group - 2), group);
    heads += Padded("statistic", kStatisticWidth) + Padded("p", kPWidth) +
             Padded("verdict", kVerdictWidth);
  }
  out(names);
  out(heads);
  for (size_t t = 0; t < tier.tests.size(); ++t) {
    std::string line = Padded(BatteryTestName(tier.tests[t]), kTestWidth, true) +
                       Padded(BatteryTestOptions(tier.tests[t]), kOptionsWidth, true);
    for (size_t s = 0; s < run.sources.size(); ++s) {
      // Dashes in all three columns mean the source has no result at any length; "n/a" below marks
      // a single test that was not judged.
      if (!last[s]) {
        line += Padded("-", kStatisticWidth) + Padded("-", kPWidth) + Padded("-", kVerdictWidth);
        continue;
      }
      const TBatteryTestResult& test = run.done[*last[s]].sources[s]->tests[t];
      if (!test.judged) {
        line += Padded("-", kStatisticWidth) + Padded("-", kPWidth) +
                Padded("n/a", kVerdictWidth);
        continue;
      }
      line += Padded(ChiSquareText(test.statistic), kStatisticWidth) +
              Padded(PText(test), kPWidth) + Padded(VerdictName(test.verdict), kVerdictWidth);
    }
    out(line);
  }
  for (size_t s = 0; s < run.sources.size(); ++s) {
    const TBatterySource& source = run.sources[s];
    std::string line = source.name + ": ";
    if (source.failedAt) {
      line += "fail at " + LengthText(run.done[*source.failedAt].bytes);
    } else if (last[s]) {
      // The wording follows the number of planned lengths, not of those reached: a run planned for
      // ten and interrupted after the first still says "at every length up to".
      line += std::string("pass ") + (run.lengths.size() > 1 ? "at every length up to " : "at ") +
              LengthText(run.done[*last[s]].bytes);
    } else {
      line += "no length judged";
    }
    // The input can end between two lengths, so this count may exceed the length passed. With
    // lengths of 1, 2 and 4 MiB and an input of 3 MiB, the source is judged up to 2 MiB and ended
    // after 3 MiB.
    if (source.endedAfter)
      line += "; its input ended after " + CountText(*source.endedAfter) + " bytes";
    out(line);
  }
  if (run.interrupted)
    out("interrupted after " +
        (run.done.empty() ? std::string("no whole length") : LengthText(run.done.back().bytes)));
}

void WriteBatteryText(const TBatteryRun& run, const TLineSink& out) {
  WriteBatteryHeader(run, out);
  for (size_t i = 0; i < run.done.size(); ++i) WriteBatteryLength(run, i, out);
  WriteBatterySummary(run, out);
}

std::string BatteryJson(const TBatteryRun& run) {
  const TBatteryTier& tier = *run.params.tier;
  // Starting from array() makes an empty list come out as [] and not null, which matters for
  // "lengths" when no length was finished.
  nlohmann::json tests = nlohmann::json::array();
  // nlohmann reads a braced list as an object when every element is a pair that starts with a
  // string; any other shape would become an array.
  for (const TBatteryTest& test : tier.tests)
    tests.push_back({{"test", BatteryTestName(test)}, {"options", BatteryTestOptions(test)}});
  nlohmann::json sources = nlohmann::json::array();
  for (size_t s = 0; s < run.sources.size(); ++s) {
    const TBatterySource& source = run.sources[s];
    const std::optional<size_t> last = LastLengthOf(run, s);
    // The verdict is pass whenever no failure is recorded, even if no length was judged;
    // length_reached is null in that case, so the two belong together. The lengths are given in
    // bytes, not as indexes.
    sources.push_back(
        {{"name", source.name},
         {"seed", source.seed ? nlohmann::json(*source.seed) : nlohmann::json(nullptr)},
         {"stream", source.jumps ? "jumps" : "in order"},
         {"value_bytes", source.valueBytes},
         {"verdict", VerdictName(source.failedAt ? TVerdict::Fail : TVerdict::Pass)},
         {"failed_at", OptionalBytes(source.failedAt ? std::optional<uint64_t>(
                                                           run.done[*source.failedAt].bytes)
                                                     : std::nullopt)},
         {"length_reached",
          OptionalBytes(last ? std::optional<uint64_t>(run.done[*last].bytes) : std::nullopt)},
         {"ended_after", OptionalBytes(source.endedAfter)}});
  }
  nlohmann::json lengths = nlohmann::json::array();
  for (const TBatteryLength& length : run.done) {
    nlohmann::json perSource = nlohmann::json::array();
    for (const std::optional<TBatterySourceLength>& result : length.sources) {
      if (!result) {
        // The null holds the place, so that position s here still matches position s of the
        // top-level sources.
        perSource.push_back(nullptr);
        continue;
      }
      nlohmann::json rows = nlohmann::json::array();
      for (size_t t = 0; t < result->tests.size(); ++t) {
        const TBatteryTestResult& test = result->tests[t];
        nlohmann::json row = {{"test", BatteryTestName(tier.tests[t])},
                              {"options", BatteryTestOptions(tier.tests[t])},
                              {"applies", test.applies},
                              {"judged", test.judged}};
        // A test can apply and still not be judged, for example with too few samples. Its row then
        // has samples but no statistic, p_value, retest or verdict, so a reader should look at
        // "judged" first.
        if (test.applies) row["samples"] = test.samples;
        if (test.judged) {
          row["statistic"] = JsonNumber(test.statistic);
          row["p_value"] = JsonNumber(test.pValue);
          // Null covers both a test that needed no retest and one whose retest could not be
          // judged; retest_missing on the source's entry tells that the second case occurred.
          row["retest"] = test.retested && test.retestSamples > 0
                              ? nlohmann::json{{"samples", test.retestSamples},
                                               {"statistic", JsonNumber(test.retestStatistic)},
                                               {"p_value", JsonNumber(test.retestPValue)}}
                              : nlohmann::json(nullptr);
          row["verdict"] = VerdictName(test.verdict);
        }
        rows.push_back(row);
      }
      perSource.push_back({{"verdict", VerdictName(result->verdict)},
                           {"retest_missing", result->retestMissing},
                           {"tests", rows}});
    }
    lengths.push_back({{"length", length.bytes}, {"sources", perSource}});
  }
  // lengths_planned holds all lengths intended, while "lengths" has just the finished ones and is
  // shorter when the run was interrupted or every source stopped early.
  nlohmann::json result = {{"tier", tier.name},
                           {"tests", tests},
                           {"level", JsonNumber(run.params.level)},
                           {"length_level", JsonNumber(run.lengthLevel)},
                           {"suspicious", JsonNumber(kSuspicious)},
                           {"retests", 1},
                           {"lengths_planned", run.lengths},
                           {"jobs", run.jobs},
                           {"sources", sources},
                           {"lengths", lengths},
                           {"last_length", run.done.empty() ? nlohmann::json(nullptr)
                                                            : nlohmann::json(run.done.back().bytes)},
                           {"interrupted", run.interrupted}};
  return result.dump();
}

// Rows exist for judged tests only: a source without a result at a length, or a test not judged
// there, leaves no row, where the JSON keeps an entry.
void WriteBatteryCsv(const TBatteryRun& run, const TLineSink& out) {
  out("source,length,test,options,samples,statistic,p_value,retest_p_value,verdict");
  const TBatteryTier& tier = *run.params.tier;
  for (const TBatteryLength& length : run.done)
    for (size_t s = 0; s < length.sources.size(); ++s) {
      if (!length.sources[s]) continue;
      for (size_t t = 0; t < tier.tests.size(); ++t) {
        const TBatteryTestResult& test = length.sources[s]->tests[t];
        if (!test.judged) continue;
        // Names and options go through CsvField as they may hold commas, and counts through
        // std::to_string, which adds no digit separators. Without a judged retest its field stays
        // empty, so that each row keeps the nine columns of the header.
        out(CsvField(run.sources[s].name) + "," + std::to_string(length.bytes) + "," +
            BatteryTestName(tier.tests[t]) + "," + CsvField(BatteryTestOptions(tier.tests[t])) +
            "," + std::to_string(test.samples) + "," + PlainNumber(test.statistic) + "," +
            PlainNumber(test.pValue) + "," +
            (test.retested && test.retestSamples > 0 ? PlainNumber(test.retestPValue) : "") +
            "," + VerdictName(test.verdict));
      }
    }
}
