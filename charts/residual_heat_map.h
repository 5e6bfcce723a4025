#pragma once
// The standardised residuals of pairs as a B x B heat map: blue below expected, white at it,
// red above, full colour at a round value at or above the largest residual's size (at least
// 3), with a colour key beside the map.

#include <QColor>

#include "charts/chart_data.h"
#include "charts/chart_view.h"

class THeatCells;
class THeatKey;

class TResidualHeatMap : public TChartView {
  Q_OBJECT

 public:
  explicit TResidualHeatMap(QWidget* parent = nullptr);

  // Draws the grid: the first value's bin along x, the second's along y. A grid whose size is
  // not B * B throws std::invalid_argument.
  void SetGrid(const TResidualGrid& grid);

  const TResidualGrid& Grid() const { return grid_; }
  // The colour of a residual on the map's scale.
  QColor CellColour(double residual) const;
  // The residual's size at which the colour is full.
  double Scale() const { return scale_; }

 private:
  TResidualGrid grid_;
  double scale_ = 3;
  THeatCells* cells_;
  THeatKey* key_;
};
