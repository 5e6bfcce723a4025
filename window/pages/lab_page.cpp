/*
 * Builds the lab page and runs its tests off the window's thread. RunBtnClick reads the fields,
 * opens the sources and hands a body to StartWorker, which launches the thread. While it runs,
 * worker and page share the atomics trialsDone_ and cancel_ and the opened sources; a timer turns
 * the count into the bar's text. The worker posts its result as a queued call to FinishRun or
 * FinishBattery, which first join the thread through EndWorker, then show the result and keep it
 * for the exports.
 */
#include "window/pages/lab_page.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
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
#include <cctype>
#include <climits>
#include <exception>
#include <functional>
#include <optional>

#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "charts/residual_bars.h"
#include "charts/residual_heat_map.h"
#include "charts/save_dialog.h"
#include "lab/battery_output.h"
#include "lab/battery_tiers.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/level_text.h"
#include "lab/sources.h"
#include "platform/error_text.h"
#include "window/design_controls.h"
#include "window/help_texts.h"
#include "window/message_boxes.h"
#include "window/pages/lab_chart_data.h"
#include "window/pages/lab_results_table.h"
#include "window/pages/lab_source_box.h"
#include "window/save_text.h"
#include "window/spin_edit.h"

namespace {

constexpr int kProgressInterval = 50;  // ms between two looks at the trials done
constexpr int kChartHeight = 320;
constexpr int kChartWidth = 360;  // a chart's least width in the grid
constexpr uint64_t kMiB = uint64_t{1} << 20;

// The level as typed: read as the runner reads it, with '.' or the locale's decimal separator.
Extended ReadLevel(QString text, const QLocale& locale) {
  // Where the decimal separator is a comma, "0,0001" becomes "0.0001". The parameter is taken by
  // value because replace changes it in place.
  const std::optional<Extended> level =
      LevelFromText(text.replace(locale.decimalPoint(), QStringLiteral(".")).toStdString());
  if (!level) throw TLabArgumentError("The level takes a number between 0 and 0.5, such as 0.0001");
  return *level;
}

// The lines a writer makes, each ended by a line break, as the runner prints them.
std::string JoinedLines(const std::function<void(const TLineSink&)>& write) {
  std::string text;
  // The sink refers to the local text, so write has to be done with it by the time it returns.
  write([&text](const std::string& line) { text += line + '\n'; });
  return text;
}

}  // namespace

TLabPage::TLabPage(TLineSink memo, QWidget* parent) : QWidget(parent), memo_(std::move(memo)) {
  // The lab follows the desktop's font, not the design's pixel sizes.
  Named(this, "LabPage", QApplication::font());
  // The order counts: layout and connections use the widgets made by the first two calls. The
  // combo boxes are filled before their signals are connected, so the last call sets by hand which
  // fields the start choice enables.
  CreateControls();
  CreateCharts();
  LayOutPage();
  ConnectHandlers();
  ViewCmbChange();
}

TLabPage::~TLabPage() {
  // The flag goes up before the join, so that a long run ends early instead of holding up the
  // close. The join is needed because destroying a joinable std::thread terminates the program,
  // and it happens here while the members the worker uses still exist. A result already posted to
  // the page is dropped by Qt together with the page.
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

  TestLbl = Named(new QLabel(QStringLiteral("Test"), this), "TestLbl");
  TestCmb = Named(new QComboBox(this), "TestCmb");
  // The empty string as item data means no battery to ChosenTier. The battery items carry their
  // tier's name, by which ChosenTier finds the tier again.
  TestCmb->addItem(QStringLiteral("one view, with the numbers below"), QString());
  for (const TBatteryTier& tier : BatteryTiers())
    TestCmb->addItem(QStringLiteral("battery %1: %2")
                         .arg(QString::fromStdString(tier.name), QString::fromStdString(tier.purpose)),
                     QString::fromStdString(tier.name));
  TestLbl->setBuddy(TestCmb);
  TestCmb->setToolTip(QStringLiteral("One view with its bins, trials and samples, or a battery: "
                                     "every test of a tier on one stream, one verdict"));
  ViewLbl = Named(new QLabel(QStringLiteral("View"), this), "ViewLbl");
  ViewCmb = Named(new QComboBox(this), "ViewCmb");
  // The view travels as an int in the item data and is cast back where it is read, so the code
  // does not depend on the list's order. The first entry is the start view.
  for (const TLabView view : {TLabView::Bins, TLabView::Pairs, TLabView::Triples, TLabView::Bytes})
    ViewCmb->addItem(QString::fromLatin1(ViewName(view)), static_cast<int>(view));
  BinsLbl = Named(new QLabel(QStringLiteral("Bins"), this), "BinsLbl");
  // Lowest, highest and start value. A view can have a tighter limit, such as 4,096 bins for
  // pairs; that one is checked at Run by CheckLabParams.
  BinsEdt = Named(new TSpinEdit(2, 65536, 10, this), "BinsEdt");
  LabTrialsLbl = Named(new QLabel(QStringLiteral("Trials"), this), "LabTrialsLbl");
  LabTrialsEdt = Named(new TSpinEdit(1, 1000000, 100, this), "LabTrialsEdt");
  BinsEdt->setAccessibleName(QStringLiteral("Bins"));
  LabTrialsEdt->setAccessibleName(QStringLiteral("Trials"));
  LabSamplesLbl = Named(new QLabel(QStringLiteral("Samples per trial"), this), "LabSamplesLbl");
  LabSamplesEdt = Named(new TSpinEdit(1, INT_MAX, 100000, this), "LabSamplesEdt");
  LabSamplesEdt->setAccessibleName(QStringLiteral("Samples per trial"));
  LevelLbl = Named(new QLabel(QStringLiteral("Level"), this), "LevelLbl");
  // Written with the locale's decimal separator, which ReadLevel turns back into a point.
  LevelEdt = Named(new QLineEdit(QLocale().toString(0.0001, 'f', 4), this), "LevelEdt");
  ViewLbl->setBuddy(ViewCmb);
  BinsLbl->setBuddy(BinsEdt);
  LabTrialsLbl->setBuddy(LabTrialsEdt);
  LabSamplesLbl->setBuddy(LabSamplesEdt);
  LevelLbl->setBuddy(LevelEdt);

  RunBtn = Named(new QPushButton(QStringLiteral("&Run"), this), "RunBtn");
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  CancelBtn->setEnabled(false);
  LabProgress = Named(new QProgressBar(this), "LabProgress");
  // Qt draws a busy bar for a range of 0 to 0, so the idle bar gets one step.
  LabProgress->setRange(0, 1);
  LabProgress->setValue(0);
  ShowProgress(QStringLiteral("No run yet"));
  SaveCsvBtn = Named(new QPushButton(QStringLiteral("Save CSV…"), this), "SaveCsvBtn");
  SaveJsonBtn = Named(new QPushButton(QStringLiteral("Save JSON…"), this), "SaveJsonBtn");
  SaveCsvBtn->setEnabled(false);
  SaveJsonBtn->setEnabled(false);
  LabResultsTbl = Named(new TLabResultsTable(this), "LabResultsTbl");
  LabResultsTbl->hide();
  LabHelpMemo = HelpText(this, "LabHelpMemo", QRect(), LabHelpText(), Qt::ScrollBarAlwaysOn);
  LabHelpMemo->setFont(QApplication::font());  // the desktop's, as the rest of the lab
  LabHelpMemo->setFixedHeight(150);

  ViewCmb->setToolTip(QStringLiteral("What is counted: single values, pairs, triples or bytes"));
  BinsEdt->setToolTip(QStringLiteral("Bins per value: pairs count B² cells, triples B³"));
  LabTrialsEdt->setToolTip(QStringLiteral("Trials, each giving a chi-square and its p-value"));
  LabSamplesEdt->setToolTip(QStringLiteral("Samples counted in each trial"));
  LevelEdt->setToolTip(QStringLiteral("A source fails when the test of its p-values falls below this"));
  RunBtn->setToolTip(QStringLiteral("Run the test (Alt+R, Enter or Ctrl+Return)"));
  CancelBtn->setToolTip(QStringLiteral("Stop the run; the trials done are reported"));
  SaveCsvBtn->setToolTip(QStringLiteral("The last run, a line per trial, as rngchisq-cli --format csv"));
  SaveJsonBtn->setToolTip(QStringLiteral("The last run as rngchisq-cli --format json"));
  // During a run the bar moves by this timer: the worker merely stores its count, and the page
  // looks at it every 50 ms, however often the worker reports.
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
           LabPValueHistogram, LabPValueDistribution, LabResidualBars, LabResidualHeatMap1,
           LabResidualHeatMap2})
    chart->setMinimumHeight(kChartHeight);
  // PlaceCharts goes by the hidden flag, so these three take no cell in the grid until ShowCharts
  // has residuals for them. The two p-value charts are in place from the start.
  LabResidualBars->hide();
  LabResidualHeatMap1->hide();
  LabResidualHeatMap2->hide();
}

void TLabPage::LayOutPage() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 6, 6, 6);
  auto* sources = new QHBoxLayout;
  sources->addWidget(Source1Box);
  sources->addWidget(Source2Box);
  page->addLayout(sources);

  auto* test = new QHBoxLayout;
  test->addWidget(TestLbl);
  test->addWidget(TestCmb, 1);
  page->addLayout(test);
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
  // Spans columns 3 to 5, so the field ends where the level's field ends in the row above.
  numbers->addWidget(LabSamplesEdt, 1, 3, 1, 3);
  for (const int column : {1, 3, 5}) numbers->setColumnStretch(column, 1);
  page->addLayout(numbers);
  // The keyboard follows the rows: view, bins and level, then trials and samples.
  QWidget::setTabOrder(TestCmb, ViewCmb);
  QWidget::setTabOrder(ViewCmb, BinsEdt);
  QWidget::setTabOrder(BinsEdt, LevelEdt);
  QWidget::setTabOrder(LevelEdt, LabTrialsEdt);
  QWidget::setTabOrder(LabTrialsEdt, LabSamplesEdt);
  QWidget::setTabOrder(LabSamplesEdt, RunBtn);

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
  page->addWidget(LabResultsTbl);
  page->addWidget(LabHelpMemo);

  // PlaceCharts dereferences chartGrid_, so it must not run before this line.
  chartGrid_ = new QGridLayout;
  page->addLayout(chartGrid_);
  // Takes up the leftover height, which keeps the rows above together at the top.
  page->addStretch(1);
  PlaceCharts();
}

void TLabPage::PlaceCharts() {
  // Integer division: below 720 pixels there is one column, 1000 pixels give 2, and from 1080 on
  // there are three.
  const int columns = std::clamp(width() / kChartWidth, 1, 3);
  std::vector<QWidget*> shown;
  // The order here is the order in the grid, row by row. The test is isHidden and not isVisible,
  // because isVisible is false for every child as long as the page itself is not on screen, as in
  // the constructor.
  for (QWidget* chart : std::initializer_list<QWidget*>{
           LabPValueHistogram, LabPValueDistribution, LabResidualBars, LabResidualHeatMap1,
           LabResidualHeatMap2})
    if (!chart->isHidden()) shown.push_back(chart);
  // The shown charts all leave the grid before the first goes back, so that no cell holds two of
  // them after a change of columns.
  for (QWidget* chart : shown) chartGrid_->removeWidget(chart);
  // With two columns the third shown chart, i = 2, goes to row 1, column 0.
  for (size_t i = 0; i < shown.size(); ++i)
    chartGrid_->addWidget(shown[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  // Goes over all three possible columns, so that one no longer in use loses its stretch and gives
  // its width back.
  for (int column = 0; column < 3; ++column) chartGrid_->setColumnStretch(column, column < columns);
  chartColumns_ = columns;
}

void TLabPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Lays the charts out again when the number of columns changes, not at every pixel of a resize.
  if (std::clamp(width() / kChartWidth, 1, 3) != chartColumns_) PlaceCharts();
}

void TLabPage::keyPressEvent(QKeyEvent* event) {
  // Qt passes a key the focused child ignores up to its parent, which is how it gets here.
  // Modifiers are not looked at, so Ctrl+Return counts too.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    RunBtnClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TLabPage::ShowProgress(const QString& format) { LabProgress->setFormat(format); }

void TLabPage::ConnectHandlers() {
  connect(RunBtn, &QPushButton::clicked, this, &TLabPage::RunBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TLabPage::CancelBtnClick);
  connect(ViewCmb, &QComboBox::currentIndexChanged, this, &TLabPage::ViewCmbChange);
  connect(TestCmb, &QComboBox::currentIndexChanged, this, &TLabPage::TestCmbChange);
  connect(ProgressTmr, &QTimer::timeout, this, &TLabPage::ProgressTmrTimer);
  connect(SaveCsvBtn, &QPushButton::clicked, this, &TLabPage::SaveCsvBtnClick);
  connect(SaveJsonBtn, &QPushButton::clicked, this, &TLabPage::SaveJsonBtnClick);
}

// Whether the bins count depends on the view and the test together, so both signals end in one
// routine.
void TLabPage::ViewCmbChange() { TestCmbChange(); }

const TBatteryTier* TLabPage::ChosenTier() const {
  const QString tier = TestCmb->currentData().toString();
  // Null stands for one view, and callers branch on that.
  return tier.isEmpty() ? nullptr : FindBatteryTier(tier.toStdString());
}

// The level and the two sources stay enabled for either choice, since a battery uses them too.
void TLabPage::TestCmbChange() {
  const bool oneView = ChosenTier() == nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ViewLbl, ViewCmb, LabTrialsLbl, LabTrialsEdt, LabSamplesLbl, LabSamplesEdt})
    control->setEnabled(oneView);
  const bool bytes = static_cast<TLabView>(ViewCmb->currentData().toInt()) == TLabView::Bytes;
  BinsLbl->setEnabled(oneView && !bytes);
  BinsEdt->setEnabled(oneView && !bytes);
}

// Works in three stages: the ranges of the number fields, then parsing and opening, then the start
// of the worker. Up to the assignment to sources_ it changes locals alone, so a refused input
// leaves the last run and its exports as they were.
void TLabPage::RunBtnClick() {
  // Enter gets here during a run even though the button is disabled. Going on would assign to a
  // joinable std::thread, which terminates the program.
  if (Running()) return;
  const TBatteryTier* tier = ChosenTier();
  const bool bytes = static_cast<TLabView>(ViewCmb->currentData().toInt()) == TLabView::Bytes;
  // A battery uses none of these numbers, so nothing is checked for it. In the bytes view the
  // trials field takes the place of the bins field, whose text does not count then; listing it
  // twice changes nothing, as the first refused field is taken.
  if (TSpinEdit* refused = tier != nullptr ? nullptr
                                           : FirstRefused({bytes ? LabTrialsEdt : BinsEdt,
                                                           LabTrialsEdt, LabSamplesEdt})) {
    emit InputProblem(refused, *refused->Problem());
    return;
  }
  TLabParams params;
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  QWidget* field = nullptr;  // the control a failure is about
  try {
    params.view = static_cast<TLabView>(ViewCmb->currentData().toInt());
    if (params.view != TLabView::Bytes) params.bins = static_cast<uint32_t>(BinsEdt->Value());
    params.trials = static_cast<uint32_t>(LabTrialsEdt->Value());
    params.samples = static_cast<uint64_t>(LabSamplesEdt->Value());
    // Set ahead of each step that can throw, so that the handlers below report the failure at the
    // control it comes from.
    field = LevelEdt;
    params.level = ReadLevel(LevelEdt->text(), LevelEdt->locale());
    for (const TLabSourceBox* box : {Source1Box, Source2Box}) {
      const TLabSourceChoice choice = box->Choice(field);
      field = box->SourceField();
      // The clock's seed is put into the spec before the source is opened, so the source's name in
      // the results carries the seed and the run can be repeated.
      opened.push_back(OpenSource(WithClockSeed(choice.spec), choice.format));
      sources.push_back(opened.back().get());
    }
    // The bytes view has no bins to correct, so its problems are shown at the view. The cast gives
    // the two branches a common type.
    field = bytes ? static_cast<QWidget*>(ViewCmb) : BinsEdt;
    // A battery brings its own view, bins, trials and samples, so the page's are checked for one
    // view alone.
    if (tier == nullptr) CheckLabParams(params, sources);
  } catch (const TLabParamError& error) {
    // In the page's words: the box's name, then its range with the locale's separators.
    std::string box = error.Parameter();
    // Turns "bins" into "Bins". The inner cast is needed because toupper is undefined for negative
    // char values.
    box[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(box[0])));
    std::string range = error.Range();
    if (error.IsIntegerRange()) {
      // In a locale that groups with commas a limit of 4096 reads 4,096, as in "Bins: an integer
      // from 2 to 4,096 for the pairs view."
      const QLocale shown = field->locale();
      range = "an integer from " + shown.toString(static_cast<qulonglong>(error.Min())).toStdString() +
              " to " + shown.toString(static_cast<qulonglong>(error.Max())).toStdString() +
              (error.Note().empty() ? "" : " " + error.Note());
    }
    emit InputProblem(field, QString::fromStdString(ErrorBoxText(box + ": " + range)));
    return;
  } catch (const std::exception& error) {
    emit InputProblem(field, QString::fromStdString(ErrorBoxText(error.what())));
    return;
  }
  // The worker reads through the plain pointers in sources. Moving the vector moves the owning
  // pointers and not the objects, so those stay valid until EndWorker clears sources_ after the
  // join.
  sources_ = std::move(opened);

  if (tier != nullptr) {
    TBatteryParams battery;
    battery.tier = tier;
    battery.level = params.level;
    // Progress in MiB of the streams read, all sources together.
    const uint64_t planned = BatteryLengths(battery).back() * sources.size();
    progressUnit_ = QStringLiteral("MiB");
    // Rounded up, so 5 MiB and one byte make 6 steps. The progress below rounds down, so the bar
    // can stay a step short until FinishBattery fills it.
    StartWorker(static_cast<uint32_t>((planned + kMiB - 1) / kMiB), [this, battery, sources] {
      TBatteryControl control;
      control.jobs = 0;  // every core
      control.cancel = &cancel_;
      control.progress = [this](uint64_t done, uint64_t) {
        // Relaxed order is enough, as the number drives nothing but the bar; the result itself
        // travels with the queued call.
        trialsDone_.store(static_cast<uint32_t>(done / kMiB), std::memory_order_relaxed);
      };
      std::shared_ptr<TBatteryRun> run;
      std::string error;
      // An exception leaving a thread's function would end the program, so it becomes text. A null
      // run then tells the finishing method that the run failed.
      try {
        run = std::make_shared<TBatteryRun>(RunBattery(battery, sources, control));
      } catch (const std::exception& failure) {
        error = failure.what();
      }
      // Queued, so that the call runs on the page's thread, where widgets may be touched and where
      // this worker can be joined.
      QMetaObject::invokeMethod(
          this, [this, run, error] { FinishBattery(run, error); }, Qt::QueuedConnection);
    });
    return;
  }
  progressUnit_ = QStringLiteral("trials");
  // Params and pointers are captured by copy, because RunBtnClick returns while the worker is
  // still running.
  StartWorker(params.trials, [this, params, sources] {
    TLabControl control;
    control.progress = [this](uint32_t done, uint32_t) {
      // Workers may report out of order: keep the largest count.
      uint32_t seen = trialsDone_.load(std::memory_order_relaxed);
      // A failed exchange loads the current value into seen, so the loop ends once the stored
      // count has reached done. With 12 stored, a late report of 10 changes nothing.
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

// The flag and the count are reset before the thread exists: a cancel_ left over from the last run
// would stop this one at once. Callers set progressUnit_ first, since the bar's text is written
// here.
void TLabPage::StartWorker(uint32_t steps, std::function<void()> body) {
  cancel_ = false;
  trialsDone_ = 0;
  LabProgress->setRange(0, static_cast<int>(steps));
  LabProgress->setValue(0);
  ProgressTmrTimer();
  // Cancel takes the focus while Run is off, and gives it back at the end.
  runKeepsFocus_ = RunBtn->hasFocus();
  // Cancel has to be enabled before it can take the focus, and the focus has to move before Run is
  // disabled, which would make Qt pass it on elsewhere.
  CancelBtn->setEnabled(true);
  if (runKeepsFocus_) CancelBtn->setFocus();
  RunBtn->setEnabled(false);
  ProgressTmr->start();
  worker_ = std::thread(std::move(body));
}

void TLabPage::EndWorker() {
  // Posting the result is the last thing the body does, so this wait is short. It also turns
  // Running() false, and from here on nothing reads the sources.
  worker_.join();
  sources_.clear();
  ProgressTmr->stop();
  RunBtn->setEnabled(true);
  // Read before Cancel is disabled and loses the focus. After a click on Cancel the button is
  // already off, and runKeepsFocus_ covers that case.
  const bool focusOnCancel = CancelBtn->hasFocus();
  CancelBtn->setEnabled(false);
  if (runKeepsFocus_ || focusOnCancel) RunBtn->setFocus();
}

void TLabPage::FinishBattery(std::shared_ptr<TBatteryRun> run, const std::string& error) {
  EndWorker();
  if (run) {
    ShowProgress(run->interrupted ? QStringLiteral("Cancelled after %1 of %2 MiB")
                                        .arg(locale().toString(LabProgress->value()),
                                             locale().toString(LabProgress->maximum()))
                                  : QStringLiteral("The battery is done"));
    if (!run->interrupted) LabProgress->setValue(LabProgress->maximum());
    WriteBatteryText(*run, memo_);
    ShowResults(BatteryResultRows(*run));
    // At most one of the two results is kept, which the exports rely on when they choose by
    // lastRun_. The move comes last, as the lines above still read the run.
    lastRun_.reset();
    lastBattery_ = std::move(*run);
  } else {
    ShowFailure(error);
  }
  emit RunEnded();
}

void TLabPage::CancelBtnClick() {
  // Raises the flag and returns; the page becomes ready again when the finishing call arrives.
  // Disabling the button shows that the request was taken.
  cancel_ = true;
  CancelBtn->setEnabled(false);
}

void TLabPage::ProgressTmrTimer() {
  const uint32_t done = trialsDone_.load(std::memory_order_relaxed);
  LabProgress->setValue(static_cast<int>(done));
  ShowProgress(QStringLiteral("%1 of %2 %3")
                   .arg(locale().toString(done), locale().toString(LabProgress->maximum()),
                        progressUnit_));
}

void TLabPage::FinishRun(std::shared_ptr<TLabRun> run, const std::string& error) {
  EndWorker();
  if (run) {
    const QString total = locale().toString(run->params.trials);
    // Taken from the run itself, because the timer's last look may be behind it.
    LabProgress->setValue(static_cast<int>(run->trialsDone));
    ShowProgress(run->trialsDone < run->params.trials
                     ? QStringLiteral("Cancelled after %1 of %2 trials")
                           .arg(locale().toString(run->trialsDone), total)
                     : QStringLiteral("%1 of %2 trials done").arg(total, total));
    WriteLabText(*run, false, memo_);
    ShowCharts(*run);
    ShowResults(ViewResultRows(*run));
    lastBattery_.reset();
    lastRun_ = std::move(*run);
  } else {
    ShowFailure(error);
  }
  emit RunEnded();
}

// Runs for a cancelled run too, so the part that was done can be saved.
void TLabPage::ShowResults(const std::vector<TResultRow>& rows) {
  LabResultsTbl->ShowRows(rows);
  LabResultsTbl->show();
  SaveCsvBtn->setEnabled(true);
  SaveJsonBtn->setEnabled(true);
}

// The table, the charts and the kept result stay untouched, so the exports still write the earlier
// run if there was one.
void TLabPage::ShowFailure(const std::string& error) {
  LabProgress->setValue(0);
  ShowProgress(QStringLiteral("The run failed"));
  emit InputProblem(RunBtn, QString::fromStdString(ErrorBoxText(error)));
}

void TLabPage::ShowCharts(const TLabRun& run) {
  const std::vector<TPValueSource> pValues = LabPValueSources(run);
  LabPValueHistogram->SetSources(pValues);
  LabPValueDistribution->SetSources(pValues);

  // Residuals of a trial that counted every cell, for the views that chart them.
  const auto counted = [&run](const auto& source) { return source.residuals.size() == run.cells; };
  // Stays empty for the other views and for more cells than the chart takes, which makes bars
  // false.
  std::vector<TResidualSource> residuals;
  if (run.params.view == TLabView::Bins && run.cells <= kMaxResidualBars)
    residuals = LabResidualSources(run);
  // The emptiness test is needed because all_of is true for an empty range. If no trial was
  // completed, the residual count does not match run.cells and the chart is hidden.
  const bool bars = !residuals.empty() && std::all_of(residuals.begin(), residuals.end(), counted);
  if (bars) LabResidualBars->SetSources(residuals);
  LabResidualBars->setVisible(bars);
  std::vector<TResidualGrid> grids;
  // The limit is on the bins, not the cells: 256 bins already make a map of 65,536 cells.
  if (run.params.view == TLabView::Pairs && run.params.bins <= kMaxHeatMapBins)
    grids = LabResidualGrids(run);
  // The page has two maps, so this also guards the two subscripts below.
  const bool maps = grids.size() == 2 && std::all_of(grids.begin(), grids.end(), counted);
  if (maps) {
    LabResidualHeatMap1->SetGrid(grids[0]);
    LabResidualHeatMap2->SetGrid(grids[1]);
  }
  LabResidualHeatMap1->setVisible(maps);
  LabResidualHeatMap2->setVisible(maps);
  // Comes after the last setVisible, since the grid is filled with the charts not hidden at this
  // moment.
  PlaceCharts();
}

// With "csv" the title ends in CSV, the proposed name is lab-run.csv and the filter *.csv. The
// text is made before the dialog opens, so a run ending meanwhile does not change what is saved.
void TLabPage::SaveRun(const QString& format, const QString& text) {
  const QString path = AskSaveFileName(
      this, QStringLiteral("Save the run as %1").arg(format.toUpper()),
      QStringLiteral("lab-run.") + format,
      QStringLiteral("%1 files (*.%2);;All files (*)").arg(format.toUpper(), format));
  if (path.isEmpty()) return;
  RunGuarded(this, [&] { SaveText(path, text, QStringLiteral("run")); });
}

void TLabPage::SaveCsvBtnClick() {
  // Guards the dereference below: with lastRun_ empty, lastBattery_ is taken to be set.
  if (!HasResults()) return;
  SaveRun(QStringLiteral("csv"), QString::fromStdString(JoinedLines([this](const TLineSink& out) {
            if (lastRun_) WriteLabCsv(*lastRun_, out);
            else WriteBatteryCsv(*lastBattery_, out);
          })));
}

void TLabPage::SaveJsonBtnClick() {
  if (!HasResults()) return;
  // The line break at the end makes the file match what the runner prints, byte for byte.
  SaveRun(QStringLiteral("json"),
          QString::fromStdString((lastRun_ ? LabJson(*lastRun_) : BatteryJson(*lastBattery_)) + '\n'));
}
