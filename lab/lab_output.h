#pragma once
// The results of a lab run as text lines (with the locale's separators), JSON and CSV.

#include <string>

#include "lab/lab_run.h"
#include "platform/line_sink.h"

// The header (view, cells, trials, samples, level), one aligned line per source (mean
// chi-square, mean p, D and its p, A^2 and its p, verdict) and, with detail, a line per trial.
void WriteLabText(const TLabRun& run, bool detail, const TLineSink& out);

// One JSON object: view, bins, cells, trials, samples, level, and per source its name, seed
// (null for a stream), per-trial chi_square and p_value, means, ks and ad (null with one
// trial) and verdict. Numbers in full precision. A slice of a run adds what merging the parts
// needs: "slice" (index, count, first_trial, trials), "level_exact", "stream_format" and per
// source "exact" (the chi_square and p_value of every trial to the last bit).
std::string LabJson(const TLabRun& run);

// A header line "source,trial,chi_square,p_value", then one row per source and trial.
void WriteLabCsv(const TLabRun& run, const TLineSink& out);
