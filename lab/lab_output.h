#pragma once
// The results of a lab run as text lines (with the locale's separators), JSON and CSV.

#include <string>

#include "lab/lab_run.h"
#include "platform/line_sink.h"

// The header (view, cells, trials, samples, level; the notes on unequal and merged cells), one
// aligned line per source (mean chi-square, mean p, D and its p, A^2 and its p, verdict) and,
// with detail, a line per trial.
void WriteLabText(const TLabRun& run, bool detail, const TLineSink& out);

// One JSON object: view, bins, cells, trials, samples, level, and per source its name, seed
// (null for a stream), per-trial chi_square and p_value, means, ks and ad (null with one
// trial), verdict, unequal_cells, judged_cells, degrees_of_freedom and notes. Numbers in full
// precision; beyond a double's range as text ("4.26e-402", "inf"). A slice of a run adds what
// merging the parts needs: "slice" (index, count, first_trial, trials), "level_exact",
// "stream_format" and per source "exact" (the chi_square and p_value of every trial to the
// last bit).
// A run kept with keepCells adds per source "trial_cells": for each trial the observed and
// expected counts of its judged cells (after merging).
std::string LabJson(const TLabRun& run);

// A header line, one row per source and trial (source, trial, chi_square, p_value), then one
// summary row per source with trial "all": means, KS D and p, A^2 and AD p (empty with one
// trial), verdict, unequal_cells (yes or no) and judged_cells.
void WriteLabCsv(const TLabRun& run, const TLineSink& out);
