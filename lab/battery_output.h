#pragma once
// A battery run's results as text lines (with the locale's separators), JSON and CSV, and the
// tiers as --list shows them.

#include <string>

#include "lab/battery_run.h"
#include "lab/lab_output.h"
#include "platform/line_sink.h"

// A length in bytes: "64 KiB", "1 GiB", or the exact count when it is not a whole unit.
std::string LengthText(uint64_t bytes);

// The tiers (or the one given), each with its purpose, length and tests with their options.
void WriteBatteryTiers(const TBatteryTier* only, const TLineSink& out);

// The lines before the lengths: the tier and its rule, the sources and how their streams are
// read, and, with several lengths, how they double.
void WriteBatteryHeader(const TBatteryRun& run, const TLineSink& out);

// The line of the length run.done[index]: per source its verdict and its smallest p.
void WriteBatteryLength(const TBatteryRun& run, size_t index, const TLineSink& out);

// The end of the text: one table of the tests (test, options, and per source statistic, p and
// verdict at the last length it reached, a retest's p beside the first), and a line per
// source with its verdict and length.
void WriteBatterySummary(const TBatteryRun& run, const TLineSink& out);

// The whole text: header, the lengths' lines and the summary.
void WriteBatteryText(const TBatteryRun& run, const TLineSink& out);

// One JSON object with the tier, level, lengths, sources and every length's rows.
std::string BatteryJson(const TBatteryRun& run);

// A header line, then one row per length, source and test that applies.
void WriteBatteryCsv(const TBatteryRun& run, const TLineSink& out);

// The index in run.done of the last length a source was judged at, or none.
std::optional<size_t> LastLengthOf(const TBatteryRun& run, size_t source);
