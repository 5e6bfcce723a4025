/*
 * Paints a square grid of residuals as coloured cells, red above zero and blue below, with a
 * colour key beside it. Both are graphics items laid over the chart, which supplies the title, the
 * axes and the plot area whose changes they follow. SetGrid checks the grid, derives the colour
 * scale, renders the image and rebuilds the axes. The scale must be set before the image is made,
 * since CellColour divides by it; the key asks the map for scale and colours each time it paints.
 */
#include "charts/residual_heat_map.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "charts/round_ticks.h"

// The cells over the chart's plot area, drawn as one image of B x B pixels scaled up without
// smoothing.
class THeatCells : public QGraphicsItem {
 public:
  explicit THeatCells(QChart* chart) : chart_(chart) {}

  void SetImage(QImage image) {
    image_ = std::move(image);
    update();
  }
  // The bounding rectangle is computed from the plot area, so the scene has to be told when that
  // changes.
  void PlotAreaChanged() {
    prepareGeometryChange();
    update();
  }

  QRectF boundingRect() const override { return chart_->plotArea(); }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    if (image_.isNull()) return;
    // Rounds outward to whole pixels, so that the cells also cover the plot area's fractional
    // edges.
    const QRect target = chart_->plotArea().toAlignedRect();
    painter->drawImage(target, image_.scaled(target.size(), Qt::IgnoreAspectRatio,
                                             Qt::FastTransformation));
  }

 private:
  QChart* chart_;
  QImage image_;
};

namespace {

// The key's room right of the plot area: a gap, the colour bar, tick marks and labels.
constexpr qreal kKeyGap = 14;
constexpr qreal kKeyBar = 14;
constexpr int kKeyRoom = 64;

}  // namespace

// The colour key right of the plot area: a bar from -scale (bottom) through 0 to +scale (top),
// labelled at round steps.
class THeatKey : public QGraphicsItem {
 public:
  THeatKey(const TResidualHeatMap* map, QChart* chart) : map_(map), chart_(chart) {}

  void PlotAreaChanged() {
    prepareGeometryChange();
    update();
  }

  QRectF boundingRect() const override {
    const QRectF plot = chart_->plotArea();
    // Labels are 20 high and centred on their ticks, so one at either end of the bar sticks out by
    // 10.
    return QRectF(plot.right() + kKeyGap, plot.top() - 10, kKeyRoom, plot.height() + 20);
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const QRectF plot = chart_->plotArea();
    const QRectF bar(plot.right() + kKeyGap, plot.top(), kKeyBar, plot.height());
    const double scale = map_->Scale();
    // Three stops are enough because CellColour fades linearly on each side of 0.
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, map_->CellColour(scale));
    gradient.setColorAt(0.5, map_->CellColour(0));
    gradient.setColorAt(1, map_->CellColour(-scale));
    painter->fillRect(bar, gradient);
    painter->setPen(chart_->axes().isEmpty() ? QPen(Qt::gray) : QPen(chart_->axes().front()->labelsColor()));
    painter->drawRect(bar);
    painter->setFont(chart_->axes().isEmpty() ? QFont() : chart_->axes().front()->labelsFont());
    const double step = RoundStep(2 * scale, 6);
    const int decimals = StepDecimals(step);
    // Starts at the lowest multiple of step within the scale: scale 5 with step 2 would give -4,
    // -2, 0, 2, 4. The tolerance keeps a top tick that repeated adding has pushed slightly past
    // scale.
    for (double tick = -std::floor(scale / step) * step; tick <= scale * (1 + 1e-12); tick += step) {
      const qreal y = bar.center().y() - tick / scale * bar.height() / 2;
      painter->drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
      // Repeated adding can leave the middle tick a hair below 0, which would print with a minus
      // sign.
      const double shown = std::abs(tick) < step / 2 ? 0 : tick;
      painter->drawText(QRectF(bar.right() + 6, y - 10, kKeyRoom - kKeyBar - 6, 20),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QString::number(shown, 'f', decimals).replace('-', QChar(0x2212)));
    }
  }

 private:
  const TResidualHeatMap* map_;
  QChart* chart_;
};

// The scene takes ownership of both items through addItem. The key stays hidden until SetGrid has
// derived a scale for it to show.
TResidualHeatMap::TResidualHeatMap(QWidget* parent)
    : TChartView(parent), cells_(new THeatCells(chart())), key_(new THeatKey(this, chart())) {
  SetTitle(QStringLiteral("Standardised residuals of pairs"));
  chart()->legend()->hide();
  cells_->setZValue(1);
  scene()->addItem(cells_);
  key_->setZValue(1);
  key_->hide();
  scene()->addItem(key_);
  SetRightRoom(kKeyRoom);
  connect(chart(), &QChart::plotAreaChanged, this, [this] {
    cells_->PlotAreaChanged();
    key_->PlotAreaChanged();
  });
}

QColor TResidualHeatMap::CellColour(double residual) const {
  const double t = std::clamp(residual / scale_, -1.0, 1.0);
  const int fade = static_cast<int>(std::lround(255 * (1 - std::abs(t))));
  return t >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

void TResidualHeatMap::SetGrid(const TResidualGrid& grid) {
  // The cast makes the product a size_t, so a large B does not overflow int. Throwing before grid_
  // is assigned leaves the current map as it was.
  if (grid.B < 1 || grid.residuals.size() != static_cast<size_t>(grid.B) * grid.B)
    throw std::invalid_argument("a heat map takes B x B residuals");
  grid_ = grid;
  // With a floor of 3, a grid of small residuals stays pale instead of being stretched to full
  // colour.
  double largest = 3;
  for (const double r : grid.residuals) largest = std::max(largest, std::abs(r));
  scale_ = RoundUp(largest, RoundStep(largest, 4));

  // Row i of the grid is the first value's bin i: column i of the image, its rows from the top
  // being the second value's bins from the highest.
  QImage image(grid.B, grid.B, QImage::Format_RGB32);
  // With B = 4, first 1 and second 0 read element 4 and colour pixel (1, 3), in the bottom row.
  for (int first = 0; first < grid.B; ++first)
    for (int second = 0; second < grid.B; ++second)
      image.setPixelColor(first, grid.B - 1 - second,
                          CellColour(grid.residuals[static_cast<size_t>(first) * grid.B + second]));
  cells_->SetImage(std::move(image));

  ClearChart();
  const double B = grid.B;
  SetTitle(QStringLiteral("Standardised residuals of pairs"), QString::fromStdString(grid.name));
  // Cell k spans k to k + 1 on both axes, so ticks at whole numbers fall on cell edges.
  for (const Qt::Alignment side : {Qt::AlignBottom, Qt::AlignLeft}) {
    QValueAxis* axis = AddValueAxis(
        side, 0, B, side == Qt::AlignBottom ? QStringLiteral("first value's bin")
                                            : QStringLiteral("second value's bin"));
    SetRoundTicks(axis, std::max(1.0, RoundStep(B, 8)));
  }
  key_->show();
  SetEmpty(false);
}
