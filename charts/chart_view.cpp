/*
 * Keeps a chart's plot, legend and empty note apart, and paints the same picture to a PNG or SVG
 * file. Resizing, SetEmpty and SetRightRoom all end in PlaceLegendAndNote, which measures the
 * detached legend and turns its height into the chart's bottom margin. New series have to be in
 * the chart before SetEmpty is called, since the legend is measured from the entries it has at
 * that moment. Both exports bring the layout up to date and then go through one render call; the
 * context menu reaches them through SaveAs.
 */
#include "charts/chart_view.h"

#include <QContextMenuEvent>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "charts/round_ticks.h"
#include "charts/save_dialog.h"

namespace {

// The chart's own margins.
constexpr int kMargin = 12;

}  // namespace

TChartView::TChartView(QWidget* parent)
    : QChartView(new QChart, parent), emptyNote_(new QGraphicsSimpleTextItem(EmptyNote())) {
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 300);
  // A detached legend flows its entries into rows, from the top, instead of cutting their
  // names short; it is placed along the bottom.
  chart()->legend()->setAlignment(Qt::AlignTop);
  chart()->legend()->detachFromChart();
  chart()->legend()->setBackgroundVisible(false);
  emptyNote_->setBrush(palette().color(QPalette::PlaceholderText));
  emptyNote_->setZValue(2);
  // The scene takes ownership of the note here, so no destructor has to delete it.
  scene()->addItem(emptyNote_);
  PlaceLegendAndNote();
}

QString TChartView::EmptyNote() { return QStringLiteral("No results yet: they appear after a run."); }

void TChartView::SetTitle(const QString& title, const QString& subject) {
  plainTitle_ = subject.isEmpty() ? title : title + QStringLiteral(": ") + subject;
  // The chart reads its title as HTML, so an unescaped '<' or '&' in a name would be taken for
  // markup.
  chart()->setTitle(subject.isEmpty() ? title.toHtmlEscaped()
                                      : QStringLiteral("<div align=\"center\">") +
                                            title.toHtmlEscaped() + QStringLiteral("<br>") +
                                            subject.toHtmlEscaped() + QStringLiteral("</div>"));
}

void TChartView::SetEmpty(bool empty) {
  emptyNote_->setVisible(empty);
  PlaceLegendAndNote();
}

void TChartView::SetRightRoom(int pixels) {
  rightRoom_ = pixels;
  PlaceLegendAndNote();
}

void TChartView::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  PlaceLegendAndNote();
}

void TChartView::PlaceLegendAndNote() {
  QLegend* legend = chart()->legend();
  const QSizeF size = chart()->size();
  const qreal width = size.width() - 2 * kMargin;
  // Laid out in the whole height first, the entries show how many rows they take.
  legend->setGeometry(QRectF(kMargin, 0, width, size.height()));
  if (legend->layout() != nullptr) {
    legend->layout()->invalidate();
    legend->layout()->activate();
  }
  const QList<QLegendMarker*> markers = legend->markers();
  const bool anyEntry =
      legend->isVisible() && std::any_of(markers.begin(), markers.end(),
                                         [](QLegendMarker* marker) { return marker->isVisible(); });
  // With no visible entry the height is 0 and the plot gets the plain margin back.
  const qreal height = anyEntry ? legend->childrenBoundingRect().bottom() + 2 : 0;
  chart()->setMargins(QMargins(kMargin, kMargin, kMargin + rightRoom_,
                               kMargin + static_cast<int>(std::ceil(height))));
  // In a chart 300 high with legend rows 40 high, the bottom margin is 12 + 40 = 52, so the
  // contents end at 248; the legend lies from 254 to 294, half a margin clear on either side.
  legend->setGeometry(QRectF(kMargin, size.height() - kMargin / 2.0 - height, width, height));
  legend->update();
  const QRectF note = emptyNote_->boundingRect();
  emptyNote_->setPos((size.width() - note.width()) / 2, (size.height() - note.height()) / 2);
}

void TChartView::LayOutNow() {
  // Data set since the last event loop pass may have left the layout pending.
  if (chart()->layout() != nullptr) chart()->layout()->activate();
}

bool TChartView::ExportPng(const QString& path) {
  LayOutNow();
  QImage image(viewport()->size(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so it has to be filled before anything is painted.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  render(&painter);
  painter.end();
  return image.save(path, "PNG");
}

bool TChartView::ExportSvg(const QString& path) {
  LayOutNow();
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(viewport()->size());
  generator.setViewBox(viewport()->rect());
  generator.setTitle(plainTitle_);
  QPainter painter;
  // Starting the painter opens the file, so a path that cannot be written is caught here.
  if (!painter.begin(&generator)) return false;
  render(&painter);
  return painter.end();
}

void TChartView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("ChartMenu"));
  connect(menu.addAction(QStringLiteral("Save as PNG…")), &QAction::triggered, this,
          [this] { SaveAs(QStringLiteral("png")); });
  connect(menu.addAction(QStringLiteral("Save as SVG…")), &QAction::triggered, this,
          [this] { SaveAs(QStringLiteral("svg")); });
  // exec returns only once the menu is closed, so the menu can live on the stack.
  menu.exec(event->globalPos());
}

void TChartView::SaveAs(const QString& format) {
  const QString path = AskSaveFileName(
      this, QStringLiteral("Save chart"), QStringLiteral("chart.") + format,
      format.toUpper() + QStringLiteral(" files (*.") + format + QStringLiteral(")"));
  if (path.isEmpty()) return;
  const bool saved = format == QStringLiteral("png") ? ExportPng(path) : ExportSvg(path);
  if (!saved)
    QMessageBox::warning(this, QStringLiteral("Save chart"),
                         QStringLiteral("Could not write %1.").arg(path));
}

void TChartView::SetRoundTicks(QValueAxis* axis, double step) {
  axis->setTickType(QValueAxis::TicksDynamic);
  // Anchored at 0, the ticks are multiples of the step whatever the range: -3 to 7 with step 2
  // gives -2, 0, 2, 4, 6. A step of 0.05 needs two decimals and is labelled with "%.2f".
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  axis->setLabelFormat(QStringLiteral("%.") + QString::number(StepDecimals(step)) +
                       QStringLiteral("f"));
}

QColor TChartView::SourceColour(size_t index) {
  static const QColor kColours[] = {QColor(32, 159, 223), QColor(153, 202, 83),
                                    QColor(246, 166, 37), QColor(109, 95, 213)};
  return kColours[index % std::size(kColours)];
}

void TChartView::ClearChart() {
  chart()->removeAllSeries();
  // axes() returns a list of its own, so axes can be removed while it is walked. removeAxis hands
  // ownership back to the caller, hence the delete; removeAllSeries has already deleted the
  // series.
  for (QAbstractAxis* axis : chart()->axes()) {
    chart()->removeAxis(axis);
    delete axis;
  }
}

QValueAxis* TChartView::AddValueAxis(Qt::Alignment side, double low, double high,
                                     const QString& title) {
  auto* axis = new QValueAxis;
  axis->setRange(low, high);
  axis->setTitleText(title);
  chart()->addAxis(axis, side);
  return axis;
}
