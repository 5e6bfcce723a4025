#include "window/pages/lab_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <optional>

#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "charts/residual_bars.h"
#include "charts/residual_heat_map.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/level_text.h"
#include "lab/sources.h"
#include "window/design_controls.h"
#include "window/help_texts.h"
#include "window/message_boxes.h"
#include "window/pages/lab_chart_data.h"
#include "window/pages/lab_source_box.h"
#include "window/save_text.h"
#include "window/spin_edit.h"

namespace {

constexpr int kProgressInterval = 50;  // ms between two looks at the trials done
constexpr int kChartHeight = 340;

// The level as typed: read as the runner reads it, with '.' or the locale's decimal separator.
Extended ReadLevel(QString text, const QLocale& locale) {
  const std::optional<Extended> level =
      LevelFromText(text.replace(locale.decimalPoint(), QStringLiteral(".")).toStdString());
  if (!level) throw TLabArgumentError("The level takes a number between 0 and 0.5, such as 0.0001");
  return *level;
}

// The lines a writer makes, each ended by a line break, as the runner prints them.
std::string JoinedLines(const std::function<void(const TLineSink&)>& write) {
  std::string text;
  write([&text](const std::string& line) { text += line + '\n'; });
  return text;
}

}  // namespace

TLabPage::TLabPage(TLineSink memo, QWidget* parent) : QWidget(parent), memo_(std::move(memo)) {
  Named(this, "LabPage", ArialFont(14));
  CreateControls();
  CreateCharts();
  LayOutPage();
  ConnectHandlers();
  ViewCmbChange();
}

TLabPage::~TLabPage() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void TLabPage::CreateControls() {
  // Start values that run at once: the program's two generators with seeds from the clock.
  Source1Box = Named(new TLabSourceBox(QStringLiteral("First source"),
                                       QStringLiteral("platform32"), this),
                     "Source1Box");
  Source2Box = Named(new TLabSourceBox(QStringLiteral("Second source"),
                                       QStringLiteral("lcg64"), this),
                     "Source2Box");

  ViewLbl = Named(new QLabel(QStringLiteral("View"), this), "ViewLbl");
  ViewCmb = Named(new QComboBox(this), "ViewCmb");
  for (const TLabView view : {TLabView::Bins, TLabView::Pairs, TLabView::Triples, TLabView::Bytes})
    ViewCmb->addItem(QString::fromLatin1(ViewName(view)), static_cast<int>(view));
  BinsLbl = Named(new QLabel(QStringLiteral("Bins"), this), "BinsLbl");
  BinsEdt = Named(new TSpinEdit(2, 65536, 10, this), "BinsEdt");
  LabTrialsLbl = Named(new QLabel(QStringLiteral("Trials"), this), "LabTrialsLbl");
  LabTrialsEdt = Named(new TSpinEdit(1, 1000000, 100, this), "LabTrialsEdt");
  LabSamplesLbl = Named(new QLabel(QStringLiteral("Samples per trial"), this), "LabSamplesLbl");
  LabSamplesEdt = Named(new TSpinEdit(1, INT_MAX, 100000, this), "LabSamplesEdt");
  LevelLbl = Named(new QLabel(QStringLiteral("Level"), this), "LevelLbl");
  LevelEdt = Named(new QLineEdit(QLocale().toString(0.0001, 'f', 4), this), "LevelEdt");
  ViewLbl->setBuddy(ViewCmb);
  BinsLbl->setBuddy(BinsEdt);
  LabTrialsLbl->setBuddy(LabTrialsEdt);
  LabSamplesLbl->setBuddy(LabSamplesEdt);
  LevelLbl->setBuddy(LevelEdt);

  RunBtn = Named(new QPushButton(QStringLiteral("Run"), this), "RunBtn");
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  CancelBtn->setEnabled(false);
  LabProgress = Named(new QProgressBar(this), "LabProgress");
  LabProgress->setRange(0, 1);
  LabProgress->setValue(0);
  LabProgress->setFormat(QStringLiteral("%v of %m trials"));
  SaveCsvBtn = Named(new QPushButton(QStringLiteral("Save CSV…"), this), "SaveCsvBtn");
  SaveJsonBtn = Named(new QPushButton(QStringLiteral("Save JSON…"), this), "SaveJsonBtn");
  SaveCsvBtn->setEnabled(false);
  SaveJsonBtn->setEnabled(false);
  LabHelpMemo = HelpText(this, "LabHelpMemo", QRect(), LabHelpText(), Qt::ScrollBarAlwaysOn);
  LabHelpMemo->setFixedHeight(150);
  ProgressTmr = Named(new QTimer(this), "ProgressTmr");
  ProgressTmr->setInterval(kProgressInterval);
}

void TLabPage::CreateCharts() {
  LabPValueHistogram = Named(new TPValueHistogram(this), "LabPValueHistogram");
  LabPValueDistribution = Named(new TPValueDistribution(this), "LabPValueDistribution");
  LabResidualBars = Named(new TResidualBars(this), "LabResidualBars");
  LabResidualHeatMap1 = Named(new TResidualHeatMap(this), "LabResidualHeatMap1");
  LabResidualHeatMap2 = Named(new TResidualHeatMap(this), "LabResidualHeatMap2");
  for (TChartView* chart : std::initializer_list<TChartView*>{
           LabPValueHistogram, LabPValueDistribution, LabResidualBars})
    chart->setMinimumHeight(kChartHeight);
  // Two maps side by side in the page's width.
  for (TResidualHeatMap* map : {LabResidualHeatMap1, LabResidualHeatMap2}) {
    map->setMinimumSize(kChartHeight - 20, kChartHeight);
    map->hide();
  }
}

void TLabPage::LayOutPage() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 6, 6, 6);
  auto* sources = new QHBoxLayout;
  sources->addWidget(Source1Box);
  sources->addWidget(Source2Box);
  page->addLayout(sources);

  auto* numbers = new QGridLayout;
  numbers->addWidget(ViewLbl, 0, 0);
  numbers->addWidget(ViewCmb, 0, 1);
  numbers->addWidget(BinsLbl, 0, 2);
  numbers->addWidget(BinsEdt, 0, 3);
  numbers->addWidget(LevelLbl, 0, 4);
  numbers->addWidget(LevelEdt, 0, 5);
  numbers->addWidget(LabTrialsLbl, 1, 0);
  numbers->addWidget(LabTrialsEdt, 1, 1);
  numbers->addWidget(LabSamplesLbl, 1, 2);
  numbers->addWidget(LabSamplesEdt, 1, 3, 1, 3);
  page->addLayout(numbers);

  auto* run = new QHBoxLayout;
  run->addWidget(RunBtn);
  run->addWidget(CancelBtn);
  run->addWidget(LabProgress, 1);
  page->addLayout(run);
  auto* exports = new QHBoxLayout;
  exports->addWidget(SaveCsvBtn);
  exports->addWidget(SaveJsonBtn);
  exports->addStretch(1);
  page->addLayout(exports);
  page->addWidget(LabHelpMemo);

  page->addWidget(LabPValueHistogram);
  page->addWidget(LabPValueDistribution);
  page->addWidget(LabResidualBars);
  auto* maps = new QHBoxLayout;
  maps->addWidget(LabResidualHeatMap1);
  maps->addWidget(LabResidualHeatMap2);
  page->addLayout(maps);
  page->addStretch(1);
}

void TLabPage::ConnectHandlers() {
  connect(RunBtn, &QPushButton::clicked, this, &TLabPage::RunBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TLabPage::CancelBtnClick);
  connect(ViewCmb, &QComboBox::currentIndexChanged, this, &TLabPage::ViewCmbChange);
  connect(ProgressTmr, &QTimer::timeout, this, &TLabPage::ProgressTmrTimer);
  connect(SaveCsvBtn, &QPushButton::clicked, this, &TLabPage::SaveCsvBtnClick);
  connect(SaveJsonBtn, &QPushButton::clicked, this, &TLabPage::SaveJsonBtnClick);
}

void TLabPage::ViewCmbChange() {
  const bool bytes = static_cast<TLabView>(ViewCmb->currentData().toInt()) == TLabView::Bytes;
  BinsLbl->setEnabled(!bytes);
  BinsEdt->setEnabled(!bytes);
}

void TLabPage::RunBtnClick() {
  if (Running()) return;
  TLabParams params;
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  try {
    params.view = static_cast<TLabView>(ViewCmb->currentData().toInt());
    if (params.view != TLabView::Bytes) params.bins = static_cast<uint32_t>(BinsEdt->Value());
    params.trials = static_cast<uint32_t>(LabTrialsEdt->Value());
    params.samples = static_cast<uint64_t>(LabSamplesEdt->Value());
    params.level = ReadLevel(LevelEdt->text(), LevelEdt->locale());
    for (const TLabSourceBox* box : {Source1Box, Source2Box}) {
      const TLabSourceChoice choice = box->Choice();
      opened.push_back(OpenSource(WithClockSeed(choice.spec), choice.format));
      sources.push_back(opened.back().get());
    }
    CheckLabParams(params, sources);
  } catch (const std::exception& error) {
    ShowErrorBox(this, error.what());
    return;
  }

  sources_ = std::move(opened);
  cancel_ = false;
  trialsDone_ = 0;
  LabProgress->setRange(0, static_cast<int>(params.trials));
  LabProgress->setValue(0);
  RunBtn->setEnabled(false);
  CancelBtn->setEnabled(true);
  ProgressTmr->start();
  worker_ = std::thread([this, params, sources] {
    TLabControl control;
    control.progress = [this](uint32_t done, uint32_t) {
      // Workers may report out of order: keep the largest count.
      uint32_t seen = trialsDone_.load(std::memory_order_relaxed);
      while (done > seen && !trialsDone_.compare_exchange_weak(seen, done)) {
      }
    };
    control.cancel = &cancel_;
    control.jobs = 0;  // every core
    std::shared_ptr<TLabRun> run;
    std::string error;
    try {
      run = std::make_shared<TLabRun>(RunLab(params, sources, control));
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    QMetaObject::invokeMethod(
        this, [this, run, error] { FinishRun(run, error); }, Qt::QueuedConnection);
  });
}

void TLabPage::CancelBtnClick() {
  cancel_ = true;
  CancelBtn->setEnabled(false);
}

void TLabPage::ProgressTmrTimer() {
  LabProgress->setValue(static_cast<int>(trialsDone_.load(std::memory_order_relaxed)));
}

void TLabPage::FinishRun(std::shared_ptr<TLabRun> run, const std::string& error) {
  worker_.join();
  sources_.clear();
  ProgressTmr->stop();
  RunBtn->setEnabled(true);
  CancelBtn->setEnabled(false);
  if (run) {
    LabProgress->setValue(static_cast<int>(run->trialsDone));
    WriteLabText(*run, false, memo_);
    ShowCharts(*run);
    lastRun_ = std::move(*run);
    SaveCsvBtn->setEnabled(true);
    SaveJsonBtn->setEnabled(true);
  } else {
    ShowErrorBox(this, error);
  }
  emit RunEnded();
}

void TLabPage::ShowCharts(const TLabRun& run) {
  const std::vector<TPValueSource> pValues = LabPValueSources(run);
  LabPValueHistogram->SetSources(pValues);
  LabPValueDistribution->SetSources(pValues);

  // Residuals of a trial that counted every cell, for the views that chart them.
  const auto counted = [&run](const auto& source) { return source.residuals.size() == run.cells; };
  std::vector<TResidualSource> residuals;
  if (run.params.view == TLabView::Bins && run.cells <= kMaxResidualBars)
    residuals = LabResidualSources(run);
  const bool bars = !residuals.empty() && std::all_of(residuals.begin(), residuals.end(), counted);
  if (bars) LabResidualBars->SetSources(residuals);
  LabResidualBars->setVisible(bars);
  std::vector<TResidualGrid> grids;
  if (run.params.view == TLabView::Pairs && run.params.bins <= kMaxHeatMapBins)
    grids = LabResidualGrids(run);
  const bool maps = grids.size() == 2 && std::all_of(grids.begin(), grids.end(), counted);
  if (maps) {
    LabResidualHeatMap1->SetGrid(grids[0]);
    LabResidualHeatMap2->SetGrid(grids[1]);
  }
  LabResidualHeatMap1->setVisible(maps);
  LabResidualHeatMap2->setVisible(maps);
}

void TLabPage::SaveRun(const QString& format, const QString& text) {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save the run as %1").arg(format.toUpper()),
      QDir::home().filePath(QStringLiteral("lab-run.") + format),
      QStringLiteral("%1 files (*.%2);;All files (*)").arg(format.toUpper(), format));
  if (path.isEmpty()) return;
  try {
    SaveText(path, text, QStringLiteral("run"));
  } catch (const std::exception& error) {
    ShowErrorBox(this, error.what());
  }
}

void TLabPage::SaveCsvBtnClick() {
  if (!lastRun_) return;
  SaveRun(QStringLiteral("csv"), QString::fromStdString(JoinedLines([this](const TLineSink& out) {
            WriteLabCsv(*lastRun_, out);
          })));
}

void TLabPage::SaveJsonBtnClick() {
  if (!lastRun_) return;
  SaveRun(QStringLiteral("json"), QString::fromStdString(LabJson(*lastRun_) + '\n'));
}
