#include "charts/chart_view.h"

#include <QContextMenuEvent>
#include <QGraphicsLayout>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <iterator>

TChartView::TChartView(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 240);
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TChartView::LayOutNow() {
  // Data set since the last event loop pass may have left the layout pending.
  if (chart()->layout() != nullptr) chart()->layout()->activate();
}

bool TChartView::ExportPng(const QString& path) {
  LayOutNow();
  QImage image(viewport()->size(), QImage::Format_ARGB32);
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
  generator.setTitle(chart()->title());
  QPainter painter;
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
  menu.exec(event->globalPos());
}

void TChartView::SaveAs(const QString& format) {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save chart"), QStringLiteral("chart.") + format,
      format.toUpper() + QStringLiteral(" files (*.") + format + QStringLiteral(")"));
  if (path.isEmpty()) return;
  const bool saved = format == QStringLiteral("png") ? ExportPng(path) : ExportSvg(path);
  if (!saved)
    QMessageBox::warning(this, QStringLiteral("Save chart"),
                         QStringLiteral("Could not write %1.").arg(path));
}

QColor TChartView::SourceColour(size_t index) {
  static const QColor kColours[] = {QColor(32, 159, 223), QColor(153, 202, 83),
                                    QColor(246, 166, 37), QColor(109, 95, 213)};
  return kColours[index % std::size(kColours)];
}

void TChartView::ClearChart() {
  chart()->removeAllSeries();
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
