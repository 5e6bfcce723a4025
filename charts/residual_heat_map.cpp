#include "charts/residual_heat_map.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// The cells over the chart's plot area, drawn as one image of B x B pixels scaled up without
// smoothing.
class THeatCells : public QGraphicsItem {
 public:
  explicit THeatCells(QChart* chart) : chart_(chart) {}

  void SetImage(QImage image) {
    image_ = std::move(image);
    update();
  }
  void PlotAreaChanged() {
    prepareGeometryChange();
    update();
  }

  QRectF boundingRect() const override { return chart_->plotArea(); }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    if (image_.isNull()) return;
    const QRect target = chart_->plotArea().toAlignedRect();
    painter->drawImage(target, image_.scaled(target.size(), Qt::IgnoreAspectRatio,
                                             Qt::FastTransformation));
  }

 private:
  QChart* chart_;
  QImage image_;
};

TResidualHeatMap::TResidualHeatMap(QWidget* parent)
    : TChartView(parent), cells_(new THeatCells(chart())) {
  chart()->setTitle(QStringLiteral("Standardised residuals of pairs"));
  chart()->legend()->hide();
  cells_->setZValue(1);
  scene()->addItem(cells_);
  connect(chart(), &QChart::plotAreaChanged, this, [this] { cells_->PlotAreaChanged(); });
}

QColor TResidualHeatMap::CellColour(double residual) const {
  const double t = std::clamp(residual / scale_, -1.0, 1.0);
  const int fade = static_cast<int>(std::lround(255 * (1 - std::abs(t))));
  return t >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

void TResidualHeatMap::SetGrid(const TResidualGrid& grid) {
  if (grid.B < 1 || grid.residuals.size() != static_cast<size_t>(grid.B) * grid.B)
    throw std::invalid_argument("a heat map takes B x B residuals");
  grid_ = grid;
  scale_ = 3;
  for (const double r : grid.residuals) scale_ = std::max(scale_, std::abs(r));

  // Row i of the grid is the first value's bin i: column i of the image, its rows from the top
  // being the second value's bins from the highest.
  QImage image(grid.B, grid.B, QImage::Format_RGB32);
  for (int first = 0; first < grid.B; ++first)
    for (int second = 0; second < grid.B; ++second)
      image.setPixelColor(first, grid.B - 1 - second,
                          CellColour(grid.residuals[static_cast<size_t>(first) * grid.B + second]));
  cells_->SetImage(std::move(image));

  ClearChart();
  const double B = grid.B;
  const QString name = QString::fromStdString(grid.name);
  chart()->setTitle(QStringLiteral("Standardised residuals of pairs, %1 (colour at ±%2)")
                        .arg(name)
                        .arg(scale_, 0, 'f', 1));
  for (const Qt::Alignment side : {Qt::AlignBottom, Qt::AlignLeft}) {
    QValueAxis* axis = AddValueAxis(
        side, 0, B, side == Qt::AlignBottom ? QStringLiteral("first value's bin")
                                            : QStringLiteral("second value's bin"));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(std::max(1.0, std::ceil(B / 8)));
  }
}
