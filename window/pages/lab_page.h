#pragma once
// The lab page: two sources side by side, the view and the run's numbers, a run on a worker
// thread that the page follows and can cancel, its results in the results memo as the runner
// prints them, its charts and its exports.

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lab/battery_run.h"
#include "lab/lab_run.h"
#include "platform/line_sink.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TLabResultsTable;
class TLabSourceBox;
class TPValueDistribution;
class TPValueHistogram;
class TResidualBars;
class TResidualHeatMap;
struct TResultRow;
class TSpinEdit;

class TLabPage : public QWidget {
  Q_OBJECT

 public:
  // The results go to memo, a line at a time.
  explicit TLabPage(TLineSink memo, QWidget* parent = nullptr);
  // Stops a run that is still going and waits for its worker.
  ~TLabPage() override;

  TLabSourceBox* Source1Box;
  TLabSourceBox* Source2Box;
  QLabel* TestLbl;
  QComboBox* TestCmb;  // one view with its numbers, or the battery of a tier
  QLabel* ViewLbl;
  QComboBox* ViewCmb;
  QLabel* BinsLbl;
  TSpinEdit* BinsEdt;
  QLabel* LabTrialsLbl;
  TSpinEdit* LabTrialsEdt;
  QLabel* LabSamplesLbl;
  TSpinEdit* LabSamplesEdt;
  QLabel* LevelLbl;
  QLineEdit* LevelEdt;
  QPushButton* RunBtn;
  QPushButton* CancelBtn;
  QProgressBar* LabProgress;  // trials done out of T
  QPushButton* SaveCsvBtn;
  QPushButton* SaveJsonBtn;
  TLabResultsTable* LabResultsTbl;  // the last run's verdicts, coloured; hidden before a run
  QPlainTextEdit* LabHelpMemo;
  TPValueHistogram* LabPValueHistogram;
  TPValueDistribution* LabPValueDistribution;
  TResidualBars* LabResidualBars;        // bins of at most 256 cells
  TResidualHeatMap* LabResidualHeatMap1;  // pairs, one map per source
  TResidualHeatMap* LabResidualHeatMap2;
  QTimer* ProgressTmr;

  // Whether a run is going.
  bool Running() const { return worker_.joinable(); }
  // The last run that ended, cancelled or not; none before (or when the last was a battery).
  const std::optional<TLabRun>& LastRun() const { return lastRun_; }
  // The last battery run that ended; none before (or when the last was one view).
  const std::optional<TBatteryRun>& LastBattery() const { return lastBattery_; }
  // Whether a run has ended whose results Save CSV and Save JSON write.
  bool HasResults() const { return lastRun_ || lastBattery_; }

 signals:
  // A run has ended and its lines are in the memo (or its error was shown).
  void RunEnded();
  // What keeps a run from starting, or ended it, and the field it is about.
  void InputProblem(QWidget* field, const QString& message);

 public slots:
  void RunBtnClick();         // reads the page, opens the sources and starts the worker
  void CancelBtnClick();      // asks the run to stop
  void ViewCmbChange();       // the bytes view takes no bins (as TestCmbChange)
  void TestCmbChange();       // a battery takes no view, bins, trials or samples
  void ProgressTmrTimer();    // shows the trials done
  void SaveCsvBtnClick();     // the last run as the runner's CSV
  void SaveJsonBtnClick();    // the last run as the runner's JSON

 protected:
  // Enter or Ctrl+Return anywhere on the page runs.
  void keyPressEvent(QKeyEvent* event) override;
  // The charts take as many columns as the width holds.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void CreateCharts();
  void LayOutPage();
  void ConnectHandlers();
  // Puts the shown charts into the grid, columns as the page's width allows.
  void PlaceCharts();
  // The bar's text: no run yet, trials done of T, or how the run ended.
  void ShowProgress(const QString& format);

  // The worker is done: shows the results or the error and makes the page ready again.
  void FinishRun(std::shared_ptr<TLabRun> run, const std::string& error);
  void FinishBattery(std::shared_ptr<TBatteryRun> run, const std::string& error);
  // Starts the worker on body, which hands its result to finish on the window's thread;
  // the bar counts steps.
  void StartWorker(uint32_t steps, std::function<void()> body);
  // The worker is done: the page is ready for the next run.
  void EndWorker();
  // The chosen battery tier, or none for one view.
  const TBatteryTier* ChosenTier() const;
  // After a run that went through: its rows in the results table, the exports offered.
  void ShowResults(const std::vector<TResultRow>& rows);
  // After a run that failed: the bar emptied and the reason shown at Run.
  void ShowFailure(const std::string& error);
  void ShowCharts(const TLabRun& run);
  // Asks for a file and writes text to it.
  void SaveRun(const QString& format, const QString& text);

  TLineSink memo_;
  QGridLayout* chartGrid_ = nullptr;
  int chartColumns_ = 0;
  bool runKeepsFocus_ = false;
  QString progressUnit_;  // what the bar counts: trials or MiB  // the run was started from Run: Run has the focus again after it
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<uint32_t> trialsDone_{0};
  std::vector<std::unique_ptr<TValueSource>> sources_;  // read by the worker during a run
  std::optional<TLabRun> lastRun_;
  std::optional<TBatteryRun> lastBattery_;
};
