#pragma once
// The histogram of the trials' p-values in 20 bins, the sources' bars side by side, with the
// level that uniform p-values would give.

#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_view.h"

inline constexpr int kPValueBins = 20;

// The count of p-values in each bin [k/20, (k+1)/20); a p-value of 1 counts in the last bin.
std::vector<int> PValueBinCounts(const std::vector<double>& pValues);

class TPValueHistogram : public TChartView {
  Q_OBJECT

 public:
  explicit TPValueHistogram(QWidget* parent = nullptr);

  // Draws one bar set per source and one level line per distinct number of p-values: that
  // number divided by 20.
  void SetSources(const std::vector<TPValueSource>& sources);
};
