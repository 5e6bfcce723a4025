/*
 * Draws the sources' residuals as grouped bars over numbered bins, on a vertical axis symmetric
 * about zero. SetSources makes its checks before it clears anything, so a call that throws leaves
 * the previous chart in place. One pass over the residuals fills the bar sets and finds the
 * largest magnitude, which then sets the vertical range and its ticks.
 */
#include "charts/residual_bars.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "charts/round_ticks.h"

TResidualBars::TResidualBars(QWidget* parent) : TChartView(parent) {
  SetTitle(QStringLiteral("Standardised residuals"),
           QStringLiteral("(observed − expected) / √expected"));
}

void TResidualBars::SetSources(const std::vector<TResidualSource>& sources) {
  // The first source sets the length that the others must match.
  const size_t bins = sources.empty() ? 0 : sources.front().residuals.size();
  for (const TResidualSource& source : sources) {
    if (source.residuals.size() != bins)
      throw std::invalid_argument("the sources' residuals differ in length");
  }
  if (bins > kMaxResidualBars)
    throw std::invalid_argument("residual bars take at most 256 bins");
  ClearChart();
  auto* bars = new QBarSeries;
  double largest = 3;  // at least the usual band of +-3
  for (const TResidualSource& source : sources) {
    auto* set = new QBarSet(QString::fromStdString(source.name));
    set->setColor(SourceColour(static_cast<size_t>(bars->count())));
    for (const double r : source.residuals) {
      set->append(r);
      largest = std::max(largest, std::abs(r));
    }
    bars->append(set);
  }
  chart()->addSeries(bars);
  // The bars sit on a hidden axis of bins; the shown axis numbers the bins.
  auto* binAxis = new QBarCategoryAxis;
  for (size_t k = 0; k < bins; ++k) binAxis->append(QString::number(k));
  chart()->addAxis(binAxis, Qt::AlignBottom);
  binAxis->setVisible(false);
  // A category axis centres bar group k on k, so the matching range reaches half a bin past both
  // ends: -0.5 to 19.5 for 20 bins.
  QValueAxis* shownBins = AddValueAxis(Qt::AlignBottom, -0.5, static_cast<double>(bins) - 0.5,
                                       QStringLiteral("bin"));
  // A step below 1 would put ticks between bins.
  SetRoundTicks(shownBins, std::max(1.0, RoundStep(static_cast<double>(bins), 10)));
  // A symmetric range to a round tick beyond the largest residual.
  const double step = RoundStep(2 * largest, 4);
  // The factor keeps the longest bar off the frame: 3 becomes 3.15 before it is rounded up.
  const double end = RoundUp(largest * 1.05, step);
  QValueAxis* residualAxis =
      AddValueAxis(Qt::AlignLeft, -end, end, QStringLiteral("residual"));
  SetRoundTicks(residualAxis, step);
  bars->attachAxis(binAxis);
  bars->attachAxis(residualAxis);
  // Sources that are present but hold no residuals also count as empty.
  SetEmpty(bins == 0);
}
