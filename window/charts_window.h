#pragma once
// The p-value charts of the last digit or quantile run in a window of their own, the 32-bit and
// the 64-bit generator side by side in each chart.

#include <QWidget>

#include "procedures/trial_p_values.h"

class TPValueDistribution;
class TPValueHistogram;

class TChartsWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, over parent; hidden until a run is shown.
  explicit TChartsWindow(QWidget* parent);

  TPValueHistogram* PValueHistogram;
  TPValueDistribution* PValueDistribution;

  // Draws the run's p-values with their Kolmogorov-Smirnov distances and shows the window,
  // leaving the focus where it is.
  void ShowRun(const QString& runName, const TTrialPValues& pValues);
};
