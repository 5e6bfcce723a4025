#pragma once
// What the charts draw of a lab run: each source's probabilities with their Kolmogorov-Smirnov
// distance, and the last trial's standardised residuals per cell.

#include <cstdint>
#include <vector>

#include "charts/chart_data.h"
#include "lab/lab_run.h"

// The largest B whose B x B residuals of pairs are drawn as a heat map.
inline constexpr uint32_t kMaxHeatMapBins = 256;

// Each source's per-trial probabilities, with D and where it occurs (0 and 0 below two
// trials, where the run has no distance).
std::vector<TPValueSource> LabPValueSources(const TLabRun& run);

// (observed - expected) / sqrt(expected) per cell, expected being the counts' sum over the
// number of cells; empty when the counts are empty or sum to nothing.
std::vector<double> StandardisedResiduals(const std::vector<uint32_t>& counts);

// Each source's last trial's residuals, per cell.
std::vector<TResidualSource> LabResidualSources(const TLabRun& run);

// Each source's last trial's residuals of pairs as a B x B grid.
std::vector<TResidualGrid> LabResidualGrids(const TLabRun& run);
