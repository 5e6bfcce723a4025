// The chart widgets, fed plain data: what each holds, and what it exports.

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "charts/modal_testing.h"
#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "charts/residual_bars.h"
#include "charts/residual_heat_map.h"
#include "stats/ks_distance.h"

namespace {

// A source with its distance worked out by the statistics unit.
TPValueSource Source(const std::string& name, const std::vector<double>& pValues) {
  const TKsDistance ks = KsDistanceUniform(std::vector<Extended>(pValues.begin(), pValues.end()));
  return {name, pValues, static_cast<double>(ks.D), static_cast<double>(ks.position)};
}

template <class TSeries>
QList<TSeries*> SeriesOf(QChart* chart) {
  QList<TSeries*> found;
  for (QAbstractSeries* series : chart->series())
    if (auto* typed = qobject_cast<TSeries*>(series)) found.append(typed);
  return found;
}

QLineSeries* LineNamed(QChart* chart, const QString& name) {
  for (QLineSeries* line : SeriesOf<QLineSeries>(chart))
    if (line->name() == name) return line;
  return nullptr;
}

QList<qreal> Values(const QBarSet* set) {
  QList<qreal> values;
  for (int i = 0; i < set->count(); ++i) values.append(set->at(i));
  return values;
}

QList<qreal> Reals(const std::vector<int>& counts) {
  QList<qreal> values;
  for (const int c : counts) values.append(c);
  return values;
}

const std::vector<double> kSample32 = {0.0, 0.01, 0.0499, 0.05, 0.051, 0.5, 0.52, 0.97, 0.999, 1.0};
const std::vector<double> kSample64 = {0.1, 0.12, 0.14, 0.16, 0.3, 0.31, 0.33, 0.6, 0.62, 0.8};

}  // namespace

class TChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void binCountsOfPValues() {
    std::vector<int> expected(kPValueBins, 0);
    expected[0] = 3;   // 0, 0.01, 0.0499
    expected[1] = 2;   // 0.05, 0.051
    expected[10] = 2;  // 0.5, 0.52
    expected[19] = 3;  // 0.97, 0.999, and 1 in the last bin
    QCOMPARE(PValueBinCounts(kSample32), expected);
  }

  void histogramHoldsTheCountsAndTheUniformLevel() {
    TPValueHistogram histogram;
    histogram.SetSources({Source("32 bit", kSample32), Source("64 bit", kSample64)});
    const QList<QBarSeries*> bars = SeriesOf<QBarSeries>(histogram.chart());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.at(0)->count(), 2);
    QCOMPARE(bars.at(0)->barSets().at(0)->label(), QStringLiteral("32 bit"));
    QCOMPARE(Values(bars.at(0)->barSets().at(0)), Reals(PValueBinCounts(kSample32)));
    QCOMPARE(Values(bars.at(0)->barSets().at(1)), Reals(PValueBinCounts(kSample64)));
    const QList<QLineSeries*> levels = SeriesOf<QLineSeries>(histogram.chart());
    QCOMPARE(levels.size(), 1);  // both sources have ten p-values
    QCOMPARE(levels.at(0)->points(), (QList<QPointF>{{0, 0.5}, {1, 0.5}}));

    // New data replaces the old; a source of another length has its own level.
    histogram.SetSources({Source("32 bit", std::vector<double>(40, 0.3)), Source("64 bit", kSample64)});
    QCOMPARE(SeriesOf<QBarSeries>(histogram.chart()).size(), 1);
    QCOMPARE(SeriesOf<QBarSeries>(histogram.chart()).at(0)->barSets().at(0)->at(6), 40.0);
    QSet<qreal> levelHeights;
    for (QLineSeries* line : SeriesOf<QLineSeries>(histogram.chart()))
      levelHeights.insert(line->at(0).y());
    QCOMPARE(levelHeights, (QSet<qreal>{2.0, 0.5}));
  }

  void distributionMarksTheDistanceWhereItOccurs() {
    TPValueDistribution distribution;
    const TPValueSource low = Source("32 bit", kSample64);
    distribution.SetSources({low, Source("64 bit", kSample32)});
    QChart* chart = distribution.chart();
    QCOMPARE(LineNamed(chart, QStringLiteral("uniform"))->points(),
             (QList<QPointF>{{0, 0}, {1, 1}}));

    // The step line climbs 1/n at each sorted p-value.
    QLineSeries* steps = LineNamed(chart, QStringLiteral("32 bit"));
    QVERIFY(steps != nullptr);
    QCOMPARE(steps->count(), 2 * 10 + 2);
    QCOMPARE(steps->at(1), QPointF(0.1, 0.0));
    QCOMPARE(steps->at(2), QPointF(0.1, 0.1));
    QCOMPARE(steps->at(20), QPointF(0.8, 1.0));

    // 0.7 of the values lie at or below 0.33: the largest gap, 0.37, is at 0.33.
    QCOMPARE(low.ksPosition, 0.33);
    QVERIFY(std::abs(low.ksDistance - 0.37) < 1e-12);
    // The mark follows its source's step line.
    const int stepsAt = static_cast<int>(chart->series().indexOf(steps));
    auto* mark = qobject_cast<QLineSeries*>(chart->series().value(stepsAt + 1));
    QVERIFY(mark != nullptr);
    QCOMPARE(mark->name(), QStringLiteral("D = 0.3700"));
    QCOMPARE(mark->pen().color(), steps->color());
    QVERIFY(mark != nullptr);
    QCOMPARE(mark->count(), 2);
    QCOMPARE(mark->at(0), QPointF(0.33, 0.33));
    QCOMPARE(mark->at(1).x(), 0.33);
    QVERIFY(std::abs(mark->at(1).y() - 0.7) < 1e-12);
    // The mark ends on the step line, and no vertex of the step line lies farther from the
    // diagonal.
    QVERIFY(steps->points().contains(QPointF(0.33, mark->at(1).y())));
    for (const QPointF& p : steps->points())
      QVERIFY(std::abs(p.y() - p.x()) <= low.ksDistance + 1e-12);

    // A gap below the step: 0.6 with no value below it lies 0.6 above its foot.
    const TPValueSource high = Source("high", {0.6, 0.7, 0.8, 0.9});
    distribution.SetSources({high});
    QLineSeries* highMark = LineNamed(distribution.chart(), QStringLiteral("D = 0.6000"));
    QVERIFY(highMark != nullptr);
    QCOMPARE(highMark->at(1), QPointF(0.6, 0.0));
  }

  void distributionOfAMillionValuesKeepsItsShapeInFewVertices() {
    std::vector<double> pValues(1000000);
    uint64_t x = 88172645463325252u;
    for (double& p : pValues) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      p = static_cast<double>(x >> 11) * 0x1p-53;
    }
    const TPValueSource source = Source("many", pValues);
    TPValueDistribution distribution;
    distribution.SetSources({source});
    const QList<QPointF> steps = LineNamed(distribution.chart(), QStringLiteral("many"))->points();
    QVERIFY(steps.size() < 40000);
    QCOMPARE(steps.front(), QPointF(0, 0));
    QCOMPARE(steps.back(), QPointF(1, 1));
    // Every vertex lies on the exact distribution, and the step at D is drawn as it is.
    std::vector<double> sorted = pValues;
    std::sort(sorted.begin(), sorted.end());
    for (const QPointF& p : steps) {
      const auto below = std::upper_bound(sorted.begin(), sorted.end(), p.x()) - sorted.begin();
      const auto before = std::lower_bound(sorted.begin(), sorted.end(), p.x()) - sorted.begin();
      QVERIFY(p.y() >= static_cast<double>(before) / 1e6 - 1e-12);
      QVERIFY(p.y() <= static_cast<double>(below) / 1e6 + 1e-12);
    }
    QVERIFY(std::any_of(steps.begin(), steps.end(),
                        [&](const QPointF& p) { return p.x() == source.ksPosition; }));
  }

  void residualBarsHoldTheResiduals() {
    TResidualBars bars;
    const std::vector<double> r32 = {-1.5, 0.25, 2.0, -0.75};
    const std::vector<double> r64 = {0.5, -3.5, 1.0, 0.0};
    bars.SetSources({{"32 bit", r32}, {"64 bit", r64}});
    const QList<QBarSeries*> series = SeriesOf<QBarSeries>(bars.chart());
    QCOMPARE(series.size(), 1);
    QCOMPARE(Values(series.at(0)->barSets().at(0)), (QList<qreal>{-1.5, 0.25, 2.0, -0.75}));
    QCOMPARE(Values(series.at(0)->barSets().at(1)), (QList<qreal>{0.5, -3.5, 1.0, 0.0}));
    QCOMPARE(series.at(0)->barSets().at(1)->label(), QStringLiteral("64 bit"));

    bars.SetSources({{"256 bins", std::vector<double>(256, 1.0)}});
    QCOMPARE(SeriesOf<QBarSeries>(bars.chart()).at(0)->barSets().at(0)->count(), 256);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             bars.SetSources({{"257 bins", std::vector<double>(257, 1.0)}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             bars.SetSources({{"a", {1, 2}}, {"b", {1, 2, 3}}}));
  }

  // Each cell shows its residual's colour where the axes put it.
  void heatMapDrawsEachCellWhereTheAxesPutIt() {
    TResidualHeatMap map;
    map.resize(600, 600);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int B = 4;
    std::vector<double> residuals(B * B, 0.0);
    residuals[0 * B + 1] = 4.0;   // first value in bin 0, second in bin 1
    residuals[2 * B + 3] = -4.0;  // first in bin 2, second in bin 3
    residuals[3 * B + 0] = 2.0;
    map.SetGrid({"32 bit", B, residuals});
    QCOMPARE(map.Grid().residuals, residuals);
    QCOMPARE(map.CellColour(4.0), QColor(255, 0, 0));
    QCOMPARE(map.CellColour(-4.0), QColor(0, 0, 255));
    QCOMPARE(map.CellColour(0.0), QColor(255, 255, 255));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.png"));
    QVERIFY(map.ExportPng(path));
    const QImage image(path);
    // Both axes run from 0 to B over the plot area, the second value's upwards.
    const QRectF plot = map.chart()->plotArea();
    for (int first = 0; first < B; ++first)
      for (int second = 0; second < B; ++second) {
        const QPointF centre(plot.left() + (first + 0.5) / B * plot.width(),
                             plot.bottom() - (second + 0.5) / B * plot.height());
        const QPoint pixel = map.mapFromScene(map.chart()->mapToScene(centre));
        QCOMPARE(image.pixelColor(pixel), map.CellColour(residuals[first * B + second]));
      }
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, map.SetGrid({"short", 3, {1, 2}}));
  }

  void everyChartExportsPngAndSvg_data() {
    QTest::addColumn<int>("chart");
    QTest::newRow("histogram") << 0;
    QTest::newRow("distribution") << 1;
    QTest::newRow("residual bars") << 2;
    QTest::newRow("heat map") << 3;
  }

  void everyChartExportsPngAndSvg() {
    QFETCH(int, chart);
    std::unique_ptr<TChartView> view;
    const std::vector<TPValueSource> sources = {Source("32 bit", kSample32),
                                                Source("64 bit", kSample64)};
    switch (chart) {
      case 0: {
        auto* histogram = new TPValueHistogram;
        histogram->SetSources(sources);
        view.reset(histogram);
        break;
      }
      case 1: {
        auto* distribution = new TPValueDistribution;
        distribution->SetSources(sources);
        view.reset(distribution);
        break;
      }
      case 2: {
        auto* bars = new TResidualBars;
        bars->SetSources({{"32 bit", {1, -2, 0.5}}, {"64 bit", {-1, 2, 0}}});
        view.reset(bars);
        break;
      }
      default: {
        auto* map = new TResidualHeatMap;
        map->SetGrid({"64 bit", 2, {1, -1, -2, 2}});
        view.reset(map);
      }
    }
    view->resize(640, 480);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    QVERIFY(view->ExportPng(png));
    const QImage image(png);
    QCOMPARE(image.size(), view->viewport()->size());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() >= 3);

    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    QVERIFY(view->ExportSvg(svg));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QVERIFY(!renderer.viewBox().isEmpty());

    QVERIFY(!view->ExportPng(dir.filePath(QStringLiteral("missing/chart.png"))));
    QVERIFY(!view->ExportSvg(dir.filePath(QStringLiteral("missing/chart.svg"))));
  }

  void contextMenuSavesTheChart() {
    TPValueHistogram histogram;
    histogram.SetSources({Source("32 bit", kSample32)});
    histogram.resize(640, 480);
    histogram.show();
    QVERIFY(QTest::qWaitForWindowExposed(&histogram));
    QTemporaryDir dir;
    for (const QString& format : {QStringLiteral("PNG"), QStringLiteral("SVG")}) {
      const QString path = dir.filePath(QStringLiteral("saved.") + format.toLower());
      TWhenShown<QMenu> chooser([&format](QMenu* menu) {
        ClickMenuEntry(menu, QStringLiteral("Save as %1…").arg(format));
      });
      TWhenShown<QFileDialog> namer([&path](QFileDialog* dialog) { EnterFileName(dialog, path); });
      RightClick(histogram.viewport(), QPoint(100, 100));
      QVERIFY(chooser.Acted());
      QVERIFY(namer.Acted());
      QVERIFY2(QFile::exists(path), qPrintable(path));
    }
    QVERIFY(!QImage(dir.filePath(QStringLiteral("saved.png"))).isNull());
    QVERIFY(QSvgRenderer(dir.filePath(QStringLiteral("saved.svg"))).isValid());
  }
};

QTEST_MAIN(TChartsTest)
#include "charts_test.moc"
