#pragma once
// The frame every chart shares: a chart view that exports what it shows to PNG and SVG, also
// from its context menu.

#include <QChartView>
#include <QColor>
#include <QString>

class QValueAxis;

class TChartView : public QChartView {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* parent = nullptr);

  // Writes the chart as shown, at the view's size; false when the file cannot be written.
  bool ExportPng(const QString& path);
  bool ExportSvg(const QString& path);

 protected:
  // "Save as PNG…" and "Save as SVG…", each asking for a file.
  void contextMenuEvent(QContextMenuEvent* event) override;

  // The colour of the source at that index, the same in every chart.
  static QColor SourceColour(size_t index);
  // Removes the series and axes of the last data, before new data is drawn.
  void ClearChart();
  // A value axis over [low, high] with the given title.
  QValueAxis* AddValueAxis(Qt::Alignment side, double low, double high, const QString& title);

 private:
  // Brings the chart's layout up to date, so an export shows the latest data.
  void LayOutNow();
  void SaveAs(const QString& format);
};
