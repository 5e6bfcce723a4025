/*
 * Turns one run's p-values into two chart sources, one per generator, and hands the same pair to a
 * histogram and a distribution chart. The constructor builds both charts side by side before
 * anything is shown; each later run replaces their sources, sets the title and shows the window.
 */
#include "window/charts_window.h"

#include <QHBoxLayout>

#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "stats/ks_distance.h"

namespace {

TPValueSource Source(const char* name, const std::vector<Extended>& pValues) {
  // The distance is taken from the Extended values, before they are narrowed to double for
  // drawing.
  const TKsDistance ks = KsDistanceUniform(pValues);
  return {name, std::vector<double>(pValues.begin(), pValues.end()),
          static_cast<double>(ks.D), static_cast<double>(ks.position)};
}

}  // namespace

TChartsWindow::TChartsWindow(QWidget* parent) : QWidget(parent) {
  // With this flag the widget is a top-level window although it has a parent, which still owns and
  // deletes it.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_ShowWithoutActivating);
  PValueHistogram = new TPValueHistogram(this);
  PValueHistogram->setObjectName(QStringLiteral("PValueHistogram"));
  PValueDistribution = new TPValueDistribution(this);
  PValueDistribution->setObjectName(QStringLiteral("PValueDistribution"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(PValueHistogram);
  layout->addWidget(PValueDistribution);
  resize(1100, 480);
}

void TChartsWindow::ShowRun(const QString& runName, const TTrialPValues& pValues) {
  const std::vector<TPValueSource> sources = {Source("32 bit", pValues.prob32),
                                              Source("64 bit", pValues.prob64)};
  PValueHistogram->SetSources(sources);
  PValueDistribution->SetSources(sources);
  // The trial count in the title is the number of 32-bit p-values alone.
  setWindowTitle(QStringLiteral("rngchisq charts: %1, %2 trials")
                     .arg(runName)
                     .arg(pValues.prob32.size()));
  show();
}
