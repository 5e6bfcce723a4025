/*
 * Turns a finished lab run into the plain structures the charts take, one entry per source in the
 * run's order. Both residual builders go through StandardisedResiduals, so bars and heat maps show
 * the same numbers, and a source without counts still gets an entry, with an empty list.
 */
#include "window/pages/lab_chart_data.h"

#include <cmath>
#include <numeric>

std::vector<TPValueSource> LabPValueSources(const TLabRun& run) {
  std::vector<TPValueSource> sources;
  for (const TLabSourceResult& result : run.sources) {
    TPValueSource source{result.name,
                         std::vector<double>(result.pValue.begin(), result.pValue.end())};
    if (result.ks) {
      source.ksDistance = static_cast<double>(result.ks->statistic);
      source.ksPosition = static_cast<double>(result.ks->at);
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

std::vector<double> StandardisedResiduals(const std::vector<uint32_t>& counts) {
  const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
  // An empty vector sums to 0 as well, so neither division below can be by zero.
  if (total == 0) return {};
  const double expected = total / static_cast<double>(counts.size());
  const double spread = std::sqrt(expected);
  std::vector<double> residuals;
  residuals.reserve(counts.size());
  // Counts 8, 12, 10, 10 give expected 10 and spread 3.162, so the first residual is -2 / 3.162 =
  // -0.632.
  for (const uint32_t observed : counts) residuals.push_back((observed - expected) / spread);
  return residuals;
}

std::vector<TResidualSource> LabResidualSources(const TLabRun& run) {
  std::vector<TResidualSource> sources;
  for (const TLabSourceResult& result : run.sources)
    sources.push_back({result.name, StandardisedResiduals(result.lastCounts)});
  return sources;
}

std::vector<TResidualGrid> LabResidualGrids(const TLabRun& run) {
  std::vector<TResidualGrid> grids;
  for (const TLabSourceResult& result : run.sources)
    grids.push_back({result.name, static_cast<int>(run.params.bins),
                     StandardisedResiduals(result.lastCounts)});
  return grids;
}
