/*
 * Counts each source's p-values in equal bins and charts the counts as grouped bars, with dashed
 * lines at the count uniform p-values would average. SetSources rebuilds the chart on each call,
 * noting the highest count and the distinct trial numbers while it fills the bar sets, then sizing
 * the axes and adding the lines. Bars and lines share the count axis but need separate horizontal
 * axes, as bars are placed by category and lines by p-value.
 */
#include "charts/p_value_histogram.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <set>

std::vector<int> PValueBinCounts(const std::vector<double>& pValues) {
  std::vector<int> counts(kPValueBins, 0);
  // Truncation picks the bin: 0.37 * 20 = 7.4 goes to bin 7. The clamp turns index 20, from p = 1,
  // into 19 and keeps the write inside counts.
  for (const double p : pValues)
    ++counts[std::clamp(static_cast<int>(p * kPValueBins), 0, kPValueBins - 1)];
  return counts;
}

TPValueHistogram::TPValueHistogram(QWidget* parent) : TChartView(parent) {
  SetTitle(QStringLiteral("Histogram of p-values"));
}

void TPValueHistogram::SetSources(const std::vector<TPValueSource>& sources) {
  ClearChart();
  // The bars sit on a hidden axis of bins; the shown axis and the level lines run over [0, 1].
  auto* bars = new QBarSeries;
  std::set<size_t> trialCounts;
  // Starts at 1 so that the count axis has a height even without p-values.
  int highest = 1;
  for (const TPValueSource& source : sources) {
    auto* set = new QBarSet(QString::fromStdString(source.name));
    // The set is not appended yet, so count() is this source's index.
    set->setColor(SourceColour(static_cast<size_t>(bars->count())));
    for (const int count : PValueBinCounts(source.pValues)) {
      set->append(count);
      highest = std::max(highest, count);
    }
    bars->append(set);
    trialCounts.insert(source.pValues.size());
  }
  chart()->addSeries(bars);
  auto* binAxis = new QBarCategoryAxis;
  for (int k = 0; k < kPValueBins; ++k) binAxis->append(QString::number(k));
  chart()->addAxis(binAxis, Qt::AlignBottom);
  binAxis->setVisible(false);
  QValueAxis* pAxis = AddValueAxis(Qt::AlignBottom, 0, 1, QStringLiteral("p-value"));
  SetRoundTicks(pAxis, 0.2);
  QValueAxis* countAxis =
      AddValueAxis(Qt::AlignLeft, 0, highest * 1.1, QStringLiteral("trials per bin"));
  bars->attachAxis(binAxis);
  bars->attachAxis(countAxis);

  for (const size_t trials : trialCounts) {
    // 1000 trials give a level of 50.
    const double level = static_cast<double>(trials) / kPValueBins;
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("uniform: %1 per bin").arg(level));
    line->append(0, level);
    line->append(1, level);
    QPen pen(Qt::black, 1.5, Qt::DashLine);
    line->setPen(pen);
    chart()->addSeries(line);
    line->attachAxis(pAxis);
    line->attachAxis(countAxis);
    countAxis->setMax(std::max(countAxis->max(), level * 1.1));
  }
  // Rounds the range outward, so it has to follow the last setMax.
  countAxis->applyNiceNumbers();
  countAxis->setLabelFormat(QStringLiteral("%.0f"));
  SetEmpty(std::all_of(sources.begin(), sources.end(),
                       [](const TPValueSource& source) { return source.pValues.empty(); }));
}
