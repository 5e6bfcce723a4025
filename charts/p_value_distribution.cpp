#include "charts/p_value_distribution.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Steps closer than this on both axes are drawn as one: far below a pixel of any chart.
constexpr double kStepResolution = 1.0 / 8192;

// The vertices of the empirical distribution of sorted p-values, from (0, 0) to (1, 1): a
// step up of 1/n at each value. Of a run of steps that together move less than
// kStepResolution on both axes only the last is kept (so a million values make at most some
// tens of thousands of vertices); the step at `keep` is always there.
QList<QPointF> StepVertices(const std::vector<double>& sorted, double keep) {
  const double n = static_cast<double>(sorted.size());
  QList<QPointF> vertices{{0, 0}};
  for (size_t i = 0; i < sorted.size(); ++i) {
    const QPointF& last = vertices.back();
    const double top = static_cast<double>(i + 1) / n;
    const bool near = sorted[i] - last.x() < kStepResolution && top - last.y() < kStepResolution;
    if (near && i + 1 < sorted.size() && sorted[i] != keep) continue;
    vertices.append({sorted[i], static_cast<double>(i) / n});
    vertices.append({sorted[i], top});
  }
  vertices.append({1, 1});
  return vertices;
}

// The empirical distribution's level at x that lies D from the diagonal: the step's top
// (share of values at or below x) or its foot (share below x).
double MarkLevel(const std::vector<double>& sorted, double x, double D) {
  const double n = static_cast<double>(sorted.size());
  const double top =
      static_cast<double>(std::upper_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) / n;
  const double foot =
      static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) / n;
  return std::abs(std::abs(top - x) - D) <= std::abs(std::abs(foot - x) - D) ? top : foot;
}

}  // namespace

TPValueDistribution::TPValueDistribution(QWidget* parent) : TChartView(parent) {
  SetTitle(QStringLiteral("Distribution of p-values"));
}

void TPValueDistribution::SetSources(const std::vector<TPValueSource>& sources) {
  ClearChart();
  QValueAxis* pAxis = AddValueAxis(Qt::AlignBottom, 0, 1, QStringLiteral("p-value"));
  QValueAxis* shareAxis = AddValueAxis(Qt::AlignLeft, 0, 1, QStringLiteral("share of trials"));
  SetRoundTicks(pAxis, 0.2);
  SetRoundTicks(shareAxis, 0.2);
  const auto add = [&](QLineSeries* series) {
    chart()->addSeries(series);
    series->attachAxis(pAxis);
    series->attachAxis(shareAxis);
  };

  auto* diagonal = new QLineSeries;
  diagonal->setName(QStringLiteral("uniform"));
  diagonal->append(0, 0);
  diagonal->append(1, 1);
  diagonal->setPen(QPen(Qt::gray, 1, Qt::DashLine));
  add(diagonal);
  for (QLegendMarker* marker : chart()->legend()->markers(diagonal)) marker->setVisible(false);

  for (size_t index = 0; index < sources.size(); ++index) {
    const TPValueSource& source = sources[index];
    std::vector<double> sorted = source.pValues;
    std::sort(sorted.begin(), sorted.end());
    auto* steps = new QLineSeries;
    steps->setName(QString::fromStdString(source.name));
    steps->replace(StepVertices(sorted, source.ksPosition));
    steps->setPen(QPen(SourceColour(index), 2));
    add(steps);
    if (sorted.empty()) continue;

    const double x = source.ksPosition;
    auto* mark = new QLineSeries;
    mark->setName(QStringLiteral("D = %1").arg(source.ksDistance, 0, 'f', 4));
    mark->append(x, x);
    mark->append(x, MarkLevel(sorted, x, source.ksDistance));
    QPen pen(steps->color(), 3);
    pen.setCapStyle(Qt::FlatCap);
    mark->setPen(pen);
    mark->setPointsVisible(true);
    add(mark);
  }
  SetEmpty(std::all_of(sources.begin(), sources.end(),
                       [](const TPValueSource& source) { return source.pValues.empty(); }));
}
