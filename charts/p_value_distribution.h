#pragma once
// The empirical distribution of the trials' p-values against the diagonal of the uniform law,
// with the Kolmogorov-Smirnov distance of each source marked where it occurs.

#include <vector>

#include "charts/chart_data.h"
#include "charts/chart_view.h"

class TPValueDistribution : public TChartView {
  Q_OBJECT

 public:
  explicit TPValueDistribution(QWidget* parent = nullptr);

  // Per source: the step line of its empirical distribution (named after the source) and the
  // mark of its distance, a vertical segment at ksPosition from the diagonal to the step line
  // (named "D = ..."); and the diagonal, named "uniform".
  void SetSources(const std::vector<TPValueSource>& sources);
};
