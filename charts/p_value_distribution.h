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

  // The diagonal, named "uniform" (left out of the legend); then per source the step line of
  // its empirical distribution, named after the source, followed by the mark of its distance
  // in the same colour: a vertical segment at ksPosition from the diagonal to the step line,
  // named "D = " and the distance to four decimals.
  void SetSources(const std::vector<TPValueSource>& sources);
};
