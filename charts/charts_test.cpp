// The chart widgets, fed plain data: what each holds, and what it exports.

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>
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
#include "charts/round_ticks.h"
#include "stats/ks_distance.h"

namespace {

// A source with its distance worked out by the statistics unit.
TPValueSource Source(const std::string& name, const std::vector<double>& pValues) {
  // The distance is computed in Extended and narrowed to double only for the chart's plain data.
  const TKsDistance ks = KsDistanceUniform(std::vector<Extended>(pValues.begin(), pValues.end()));
  return {name, pValues, static_cast<double>(ks.D), static_cast<double>(ks.position)};
}

// Picks the series of one type in the order the chart holds them; qobject_cast gives null for the
// other types, which are passed over.
template <class TSeries>
QList<TSeries*> SeriesOf(QChart* chart) {
  QList<TSeries*> found;
  for (QAbstractSeries* series : chart->series())
    if (auto* typed = qobject_cast<TSeries*>(series)) found.append(typed);
  return found;
}

// The first line series of that name, or null when there is none, so callers check the result
// before using it.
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

// The texts a chart shows, each with where it lies in the view.
QList<std::pair<QString, QRectF>> VisibleTexts(const TChartView& view) {
  QList<std::pair<QString, QRectF>> texts;
  for (QGraphicsItem* item : view.scene()->items()) {
    if (!item->isVisible()) continue;
    QString text;
    // QGraphicsSimpleTextItem is not a QObject, so dynamic_cast is used for both. The two text
    // classes are unrelated, so at most one cast matches; other items leave the text empty and are
    // skipped.
    if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) text = rich->toPlainText();
    if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = plain->text();
    if (text.isEmpty()) continue;
    // The item's box goes from scene to viewport coordinates, so it can be compared with the
    // viewport's rectangle.
    texts.append({text, view.mapFromScene(item->sceneBoundingRect()).boundingRect()});
  }
  return texts;
}

// A match inside a longer text is enough, so a name is also found within a title that holds more
// than the name.
bool ShowsText(const TChartView& view, const QString& wanted) {
  const auto texts = VisibleTexts(view);
  return std::any_of(texts.begin(), texts.end(),
                     [&wanted](const auto& text) { return text.first.contains(wanted); });
}

bool IsRoundStep(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  return std::abs(step / power - 1) < 1e-9 || std::abs(step / power - 2) < 1e-9 ||
         std::abs(step / power - 5) < 1e-9;
}

bool IsMultiple(double value, double step) {
  return std::abs(value / step - std::round(value / step)) < 1e-9;
}

// The longest names the catalogue's generators take, with their largest seeds.
const std::string kLongName1 = "lcg64@18446744073709551615";
const std::string kLongName2 = "platform32@4294967295";

// Holds both ends of the range and the exact bin edges 0.05 and 0.5, so a bin that fails to own
// its lower edge, or a 1.0 that falls past the last bin, changes the counts.
const std::vector<double> kSample32 = {0.0, 0.01, 0.0499, 0.05, 0.051, 0.5, 0.52, 0.97, 0.999, 1.0};
const std::vector<double> kSample64 = {0.1, 0.12, 0.14, 0.16, 0.3, 0.31, 0.33, 0.6, 0.62, 0.8};

}  // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data only
// supplies rows: the slot of the same name without the suffix then runs once per row and reads its
// values with QFETCH.
class TChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void binCountsOfPValues() {
    std::vector<int> expected(kPValueBins, 0);
    expected[0] = 3;   // 0, 0.01, 0.0499
    expected[1] = 2;   // 0.05, 0.051
    expected[10] = 2;  // 0.5, 0.52
    expected[19] = 3;  // 0.97, 0.999, and 1 in the last bin
    // The four filled bins add up to ten, the size of the sample, so no value is lost or counted
    // twice.
    QCOMPARE(PValueBinCounts(kSample32), expected);
  }

  void histogramHoldsTheCountsAndTheUniformLevel() {
    TPValueHistogram histogram;
    histogram.SetSources({Source("32 bit", kSample32), Source("64 bit", kSample64)});
    const QList<QBarSeries*> bars = SeriesOf<QBarSeries>(histogram.chart());
    // One bar series carries a set per source, which puts the sources' bars side by side in each
    // bin.
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.at(0)->count(), 2);
    QCOMPARE(bars.at(0)->barSets().at(0)->label(), QStringLiteral("32 bit"));
    QCOMPARE(Values(bars.at(0)->barSets().at(0)), Reals(PValueBinCounts(kSample32)));
    QCOMPARE(Values(bars.at(0)->barSets().at(1)), Reals(PValueBinCounts(kSample64)));
    const QList<QLineSeries*> levels = SeriesOf<QLineSeries>(histogram.chart());
    QCOMPARE(levels.size(), 1);  // both sources have ten p-values
    // The uniform level is the number of values over the number of bins: 10 / 20 = 0.5, drawn
    // across the whole axis from 0 to 1.
    QCOMPARE(levels.at(0)->points(), (QList<QPointF>{{0, 0.5}, {1, 0.5}}));

    // New data replaces the old; a source of another length has its own level.
    histogram.SetSources({Source("32 bit", std::vector<double>(40, 0.3)), Source("64 bit", kSample64)});
    QCOMPARE(SeriesOf<QBarSeries>(histogram.chart()).size(), 1);
    // 0.3 is the lower edge of bin 6, which starts at 6 * 0.05, so all 40 values land there.
    QCOMPARE(SeriesOf<QBarSeries>(histogram.chart()).at(0)->barSets().at(0)->at(6), 40.0);
    QSet<qreal> levelHeights;
    for (QLineSeries* line : SeriesOf<QLineSeries>(histogram.chart()))
      levelHeights.insert(line->at(0).y());
    // 40 / 20 = 2 and 10 / 20 = 0.5. Comparing sets leaves the order of the level lines open.
    QCOMPARE(levelHeights, (QSet<qreal>{2.0, 0.5}));
  }

  void distributionMarksTheDistanceWhereItOccurs() {
    TPValueDistribution distribution;
    // Names and samples are crossed on purpose of the checks below: the source called "32 bit"
    // holds kSample64, so the vertices and the distance that follow are those of kSample64.
    const TPValueSource low = Source("32 bit", kSample64);
    distribution.SetSources({low, Source("64 bit", kSample32)});
    QChart* chart = distribution.chart();
    QCOMPARE(LineNamed(chart, QStringLiteral("uniform"))->points(),
             (QList<QPointF>{{0, 0}, {1, 1}}));

    // The step line climbs 1/n at each sorted p-value.
    QLineSeries* steps = LineNamed(chart, QStringLiteral("32 bit"));
    QVERIFY(steps != nullptr);
    // Two vertices for each of the ten values and one at either end make 22. The k-th sorted
    // value, counted from 1, has its foot at index 2k - 1 and its top at 2k, so index 20 is the
    // top of the tenth value, 0.8.
    QCOMPARE(steps->count(), 2 * 10 + 2);
    QCOMPARE(steps->at(1), QPointF(0.1, 0.0));
    QCOMPARE(steps->at(2), QPointF(0.1, 0.1));
    QCOMPARE(steps->at(20), QPointF(0.8, 1.0));

    // 0.7 of the values lie at or below 0.33: the largest gap, 0.37, is at 0.33.
    QCOMPARE(low.ksPosition, 0.33);
    QVERIFY(std::abs(low.ksDistance - 0.37) < 1e-12);
    // The mark follows its source's step line.
    const int stepsAt = static_cast<int>(chart->series().indexOf(steps));
    // value() gives null for an index past the end, so a missing mark fails the check below
    // instead of reading outside the list.
    auto* mark = qobject_cast<QLineSeries*>(chart->series().value(stepsAt + 1));
    QVERIFY(mark != nullptr);
    QCOMPARE(mark->name(), QStringLiteral("D = 0.3700"));
    QCOMPARE(mark->pen().color(), steps->color());
    QVERIFY(mark != nullptr);
    QCOMPARE(mark->count(), 2);
    // The mark is a vertical line that starts on the diagonal, where y equals x, and ends at the
    // height of the distribution.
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
    // Just below 0.6 the distribution is still 0, so the mark runs down to the step's foot. The
    // gaps under 0.7, 0.8 and 0.9 are smaller: 0.45, 0.3 and 0.15.
    QCOMPARE(highMark->at(1), QPointF(0.6, 0.0));
  }

  void distributionOfAMillionValuesKeepsItsShapeInFewVertices() {
    std::vector<double> pValues(1000000);
    // A fixed non-zero start makes the values the same in every run. The xorshift steps below
    // would map a state of 0 to 0 for ever.
    uint64_t x = 88172645463325252u;
    for (double& p : pValues) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      // The shift keeps the upper 53 bits, which a double holds exactly; scaled by 2^-53 they lie
      // in [0, 1).
      p = static_cast<double>(x >> 11) * 0x1p-53;
    }
    const TPValueSource source = Source("many", pValues);
    TPValueDistribution distribution;
    distribution.SetSources({source});
    const QList<QPointF> steps = LineNamed(distribution.chart(), QStringLiteral("many"))->points();
    // With two vertices per value the line would have 2000002 of them, so this bound holds only if
    // the line is thinned.
    QVERIFY(steps.size() < 40000);
    QCOMPARE(steps.front(), QPointF(0, 0));
    QCOMPARE(steps.back(), QPointF(1, 1));
    // Every vertex lies on the exact distribution, and the step at D is drawn as it is.
    std::vector<double> sorted = pValues;
    std::sort(sorted.begin(), sorted.end());
    for (const QPointF& p : steps) {
      // At a value x the exact distribution jumps from the share of values below x to the share at
      // or below x. upper_bound counts the latter and lower_bound the former, and a vertex may lie
      // anywhere on that jump.
      const auto below = std::upper_bound(sorted.begin(), sorted.end(), p.x()) - sorted.begin();
      const auto before = std::lower_bound(sorted.begin(), sorted.end(), p.x()) - sorted.begin();
      QVERIFY(p.y() >= static_cast<double>(before) / 1e6 - 1e-12);
      QVERIFY(p.y() <= static_cast<double>(below) / 1e6 + 1e-12);
    }
    // The comparison is exact on purpose: the thinned line has to keep the very value where D
    // occurs, since a neighbour would leave the mark beside the step.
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

    // 256 bins are still accepted, while 257 are refused with an exception.
    bars.SetSources({{"256 bins", std::vector<double>(256, 1.0)}});
    QCOMPARE(SeriesOf<QBarSeries>(bars.chart()).at(0)->barSets().at(0)->count(), 256);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             bars.SetSources({{"257 bins", std::vector<double>(257, 1.0)}}));
    // Sources drawn together need equally many bins; here they have two and three.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             bars.SetSources({{"a", {1, 2}}, {"b", {1, 2, 3}}}));
  }

  // Each cell shows its residual's colour where the axes put it.
  void heatMapDrawsEachCellWhereTheAxesPutIt() {
    TResidualHeatMap map;
    map.resize(600, 600);
    // The window is shown first, so that the plot area read below comes from a real layout.
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int B = 4;
    std::vector<double> residuals(B * B, 0.0);
    // The three coloured cells have indices 1, 11 and 12. Their mirror images across the diagonal,
    // 4, 14 and 3, hold 0, so a map with rows and columns swapped would fail.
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
        // The first value runs to the right and the second upwards, hence the subtraction from the
        // bottom, as y grows downwards. The cell (0, 1) has its centre at 0.125 of the width and
        // 0.375 of the height above the bottom.
        const QPointF centre(plot.left() + (first + 0.5) / B * plot.width(),
                             plot.bottom() - (second + 0.5) / B * plot.height());
        // The PNG has the viewport's size, so a viewport position is also the pixel's position in
        // the image.
        const QPoint pixel = map.mapFromScene(map.chart()->mapToScene(centre));
        QCOMPARE(image.pixelColor(pixel), map.CellColour(residuals[first * B + second]));
      }
    // A grid with B = 3 needs nine values; two are refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, map.SetGrid({"short", 3, {1, 2}}));
  }

  void roundStepsAreOneTwoOrFiveTimesAPowerOfTen() {
    struct TCase {
      double span;
      int maxSteps;
      double step;
      int decimals;
    };
    // Each expected step is the smallest 1, 2 or 5 times a power of ten that is not below span /
    // maxSteps. For 256 and 10 that is 25.6, so 50; for 6 and 6 it is exactly 1, which is kept.
    for (const TCase& c : {TCase{6.6, 6, 2, 0}, TCase{6, 6, 1, 0}, TCase{7, 6, 2, 0},
                           TCase{100, 8, 20, 0}, TCase{256, 10, 50, 0}, TCase{0.3, 3, 0.1, 1},
                           TCase{1, 20, 0.05, 2}, TCase{30, 6, 5, 0}, TCase{4, 8, 0.5, 1}}) {
      QCOMPARE(RoundStep(c.span, c.maxSteps), c.step);
      QCOMPARE(StepDecimals(c.step), c.decimals);
    }
    QCOMPARE(RoundUp(3.3, 1), 4.0);
    // A value that is already a multiple of the step stays as it is.
    QCOMPARE(RoundUp(4, 2), 4.0);
    QCOMPARE(RoundUp(12.7, 5), 15.0);
  }

  // The residual axis runs between round ticks beyond the largest residual, labelled without
  // needless decimals; the bins' ticks are round too.
  void residualAxesHaveRoundTicks() {
    TResidualBars bars;
    std::vector<double> residuals(100, 0.0);
    residuals[7] = 3.3;
    residuals[60] = -3.1;
    bars.SetSources({{"a", residuals}});
    QValueAxis* residualAxis = nullptr;
    QValueAxis* binAxis = nullptr;
    // The two axes are told apart by their side: the left one carries the residuals, the other the
    // bins.
    for (QAbstractAxis* axis : bars.chart()->axes()) {
      auto* value = qobject_cast<QValueAxis*>(axis);
      if (value == nullptr) continue;
      (axis->alignment() == Qt::AlignLeft ? residualAxis : binAxis) = value;
    }
    QVERIFY(residualAxis != nullptr && binAxis != nullptr);
    QCOMPARE(residualAxis->tickType(), QValueAxis::TicksDynamic);
    QVERIFY(IsRoundStep(residualAxis->tickInterval()));
    QCOMPARE(residualAxis->tickAnchor(), 0.0);
    // The checks from here fix the upper end: a multiple of the step, not below 3.3 and at most
    // one step above it. Steps of 1 and of 2 would both give 4. The lower end mirrors it, although
    // the smallest residual is only -3.1.
    QVERIFY(IsMultiple(residualAxis->max(), residualAxis->tickInterval()));
    QCOMPARE(residualAxis->min(), -residualAxis->max());
    QVERIFY(residualAxis->max() >= 3.3);
    QVERIFY(residualAxis->max() <= 3.3 + residualAxis->tickInterval());
    QCOMPARE(residualAxis->labelFormat(), QStringLiteral("%.0f"));
    QVERIFY(IsRoundStep(binAxis->tickInterval()));
    QCOMPARE(binAxis->tickInterval(), 10.0);

    // Over the same 100 bins the map's axes take a tick every 20, where the bars take one every
    // 10.
    TResidualHeatMap map;
    map.SetGrid({"a", 100, std::vector<double>(100 * 100, 0.5)});
    for (QAbstractAxis* axis : map.chart()->axes())
      QCOMPARE(qobject_cast<QValueAxis*>(axis)->tickInterval(), 20.0);
  }

  // Beside the map a bar runs from full blue at the bottom through white to full red at the
  // top; the title names the source whole.
  void heatMapHasAColourKeyAndItsSourcesWholeName() {
    TResidualHeatMap map;
    map.resize(420, 360);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    std::vector<double> residuals(16 * 16, 0.0);
    residuals[5] = 3.3;
    map.SetGrid({kLongName2, 16, residuals});
    // The colour scale is rounded up from the largest residual, 3.3, to 4.
    QCOMPARE(map.Scale(), 4.0);
    // Lets the event loop lay out the new title and axes before texts and pixels are read.
    QTest::qWait(20);
    QVERIFY(ShowsText(map, QString::fromStdString(kLongName2)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.png"));
    QVERIFY(map.ExportPng(path));
    const QImage image(path);
    const QRectF plot = map.chart()->plotArea();
    // Reads the exported pixel at a share of the key's height, 0 at the bottom and 1 at the top,
    // 21 units to the right of the plot area.
    const auto keyPixel = [&](double share) {
      const QPointF at(plot.right() + 21, plot.bottom() - share * plot.height());
      return image.pixelColor(map.mapFromScene(map.chart()->mapToScene(at)));
    };
    // The allowance is the sum over the three channels. At a share of 0.99 a linear blend is 98%
    // of the way from white to red, which leaves about 5 each in green and blue, well inside 24.
    const auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                 std::abs(a.blue() - b.blue()) < 24;
    };
    QVERIFY(near(keyPixel(0.99), QColor(255, 0, 0)));
    QVERIFY(near(keyPixel(0.5), QColor(255, 255, 255)));
    QVERIFY(near(keyPixel(0.01), QColor(0, 0, 255)));
  }

  // At the smallest size and at a larger one, with the longest names: no text is cut short
  // and every text lies inside the view.
  void everyTextShowsWhole_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QSize>("size");
    // 320x300 is the minimum size the TChartView constructor sets, so the first rows are the
    // tightest case. The number in each row selects the widget in the switch of
    // everyTextShowsWhole.
    for (const QSize size : {QSize(320, 300), QSize(480, 320), QSize(800, 500)}) {
      const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
      QTest::newRow(qPrintable("histogram" + at)) << 0 << size;
      QTest::newRow(qPrintable("distribution" + at)) << 1 << size;
      QTest::newRow(qPrintable("residual bars" + at)) << 2 << size;
      QTest::newRow(qPrintable("heat map" + at)) << 3 << size;
    }
  }

  void everyTextShowsWhole() {
    QFETCH(int, chart);
    QFETCH(QSize, size);
    std::unique_ptr<TChartView> view;
    const std::vector<TPValueSource> sources = {Source(kLongName1, kSample32),
                                                Source(kLongName2, kSample64)};
    switch (chart) {
      case 0: {
        // The widget is filled through its own type, because SetSources is not part of TChartView,
        // and only then handed to the common pointer.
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
        bars->SetSources({{kLongName1, {1, -2, 0.5}}, {kLongName2, {-1, 2, 0}}});
        view.reset(bars);
        break;
      }
      default: {
        auto* map = new TResidualHeatMap;
        map->SetGrid({kLongName1, 2, {1, -1, -2, 2}});
        view.reset(map);
      }
    }
    view->resize(size);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTest::qWait(50);
    // One pixel of slack on each side absorbs the rounding of scene coordinates to whole pixels.
    const QRect inside = view->viewport()->rect().adjusted(-1, -1, 1, 1);
    const auto texts = VisibleTexts(*view);
    // Without this check the loop below would pass on a chart that shows no text at all.
    QVERIFY(texts.size() > 5);
    for (const auto& [text, rect] : texts) {
      // A shortened text may end in three full stops or in the single ellipsis character U+2026,
      // so both are ruled out.
      QVERIFY2(!text.endsWith(QStringLiteral("...")) && !text.endsWith(QChar(0x2026)),
               qPrintable(text));
      QVERIFY2(inside.contains(rect.toRect()),
               qPrintable(text + QStringLiteral(" at %1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
    }
    // The heat map shows a single source and was given only the first name, so it is left out
    // here.
    for (const std::string& name : {kLongName1, kLongName2})
      if (chart != 3) QVERIFY2(ShowsText(*view, QString::fromStdString(name)), name.c_str());
  }

  // Before any data every chart says it has none; data takes the note away, and an empty run
  // brings it back.
  void emptyChartsSaySo() {
    TPValueHistogram histogram;
    TPValueDistribution distribution;
    TResidualBars bars;
    TResidualHeatMap map;
    // The list's type is spelled out because pointers to four different classes have no common
    // type to deduce.
    for (TChartView* view : std::initializer_list<TChartView*>{&histogram, &distribution, &bars, &map})
      QVERIFY(ShowsText(*view, TChartView::EmptyNote()));
    histogram.SetSources({Source("a", kSample32)});
    distribution.SetSources({Source("a", kSample32)});
    bars.SetSources({{"a", {1, 2}}});
    map.SetGrid({"a", 2, {1, -1, -2, 2}});
    for (TChartView* view : std::initializer_list<TChartView*>{&histogram, &distribution, &bars, &map})
      QVERIFY(!ShowsText(*view, TChartView::EmptyNote()));
    histogram.SetSources({});
    // A source that has a name but no p-values counts as no data, just like an empty list.
    distribution.SetSources({TPValueSource{"a", {}, 0, 0}});
    bars.SetSources({});
    QVERIFY(ShowsText(histogram, TChartView::EmptyNote()));
    QVERIFY(ShowsText(distribution, TChartView::EmptyNote()));
    QVERIFY(ShowsText(bars, TChartView::EmptyNote()));
  }

  void everyChartExportsPngAndSvg_data() {
    QTest::addColumn<int>("chart");
    // These numbers have to agree with the switch in everyChartExportsPngAndSvg.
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
    // A blank export would have a single colour, so three different ones show that something was
    // drawn. Every third pixel in both directions is sampled, and no further row is read once
    // three colours are found.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() >= 3);

    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    QVERIFY(view->ExportSvg(svg));
    // Reading the file back shows that it is well-formed SVG with a usable view box, not merely
    // that it was written.
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QVERIFY(!renderer.viewBox().isEmpty());

    // The folder "missing" does not exist, so both exports have to report failure.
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
      // Both helpers are in place before the click: the menu's exec does not return until the menu
      // closes, and the file dialog opens from the chosen entry.
      TWhenShown<QMenu> chooser([&format](QMenu* menu) {
        // The text has to equal the menu entry's letter for letter, including the single ellipsis
        // character.
        ClickMenuEntry(menu, QStringLiteral("Save as %1…").arg(format));
      });
      TWhenShown<QFileDialog> namer([&path](QFileDialog* dialog) { EnterFileName(dialog, path); });
      RightClick(histogram.viewport(), QPoint(100, 100));
      // Checked one by one, these tell a menu that did not appear from a file dialog that did not.
      QVERIFY(chooser.Acted());
      QVERIFY(namer.Acted());
      QVERIFY2(QFile::exists(path), qPrintable(path));
    }
    // An existing file could still be empty or broken, so both are loaded again.
    QVERIFY(!QImage(dir.filePath(QStringLiteral("saved.png"))).isNull());
    QVERIFY(QSvgRenderer(dir.filePath(QStringLiteral("saved.svg"))).isValid());
  }
};

// Supplies main with a QApplication, which widgets need. The .moc file is included after the class
// because a Q_OBJECT class declared in a .cpp gets its meta-object code that way.
QTEST_MAIN(TChartsTest)
#include "charts_test.moc"
