#pragma once
// One trial's standardised residuals per bin as bars, the sources' bars side by side.

#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_view.h"

inline constexpr size_t kMaxResidualBars = 256;

class TResidualBars : public TChartView {
  Q_OBJECT

 public:
  explicit TResidualBars(QWidget* parent = nullptr);

  // One bar set per source, named after it, one bar per bin. More than kMaxResidualBars bins,
  // or sources of different lengths, throw std::invalid_argument.
  void SetSources(const std::vector<TResidualSource>& sources);
};
