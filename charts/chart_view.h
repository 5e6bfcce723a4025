#pragma once
// The frame every chart shares: a chart view that exports what it shows to PNG and SVG, also
// from its context menu; says so while it has nothing to show; lays its legend out in rows
// under the plot, so that every name is shown whole.

#include <QChartView>
#include <QColor>
#include <QString>

class QGraphicsSimpleTextItem;
class QValueAxis;

class TChartView : public QChartView {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* parent = nullptr);

  // Writes the chart as shown, at the view's size; false when the file cannot be written.
  bool ExportPng(const QString& path);
  bool ExportSvg(const QString& path);

  // The note shown while the chart has no data.
  static QString EmptyNote();

 protected:
  // "Save as PNG…" and "Save as SVG…", each asking for a file.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // The title's first line, and a second one naming what is shown (none when empty).
  void SetTitle(const QString& title, const QString& subject = {});
  // Shows the empty note instead of data, or hides it; lays the legend out anew.
  void SetEmpty(bool empty);
  // Room kept free to the right of the plot area, for a key.
  void SetRightRoom(int pixels);

  // The colour of the source at that index, the same in every chart.
  static QColor SourceColour(size_t index);
  // Removes the series and axes of the last data, before new data is drawn.
  void ClearChart();
  // A value axis over [low, high] with the given title.
  QValueAxis* AddValueAxis(Qt::Alignment side, double low, double high, const QString& title);
  // Ticks at the multiples of step, labelled with the decimals the step needs.
  static void SetRoundTicks(QValueAxis* axis, double step);

 private:
  // Brings the chart's layout up to date, so an export shows the latest data.
  void LayOutNow();
  void SaveAs(const QString& format);
  // Places the legend's rows along the bottom and the empty note in the middle.
  void PlaceLegendAndNote();

  QString plainTitle_;  // the title without markup, for the SVG's title
  QGraphicsSimpleTextItem* emptyNote_;
  int rightRoom_ = 0;
};
