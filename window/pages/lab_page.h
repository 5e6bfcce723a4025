#pragma once
// The lab page: two sources side by side, the view and the run's numbers, a run on a worker
// thread that the page follows and can cancel, its results in the results memo as the runner
// prints them, its charts and its exports.

#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lab/lab_run.h"
#include "platform/line_sink.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TLabSourceBox;
class TPValueDistribution;
class TPValueHistogram;
class TResidualBars;
class TResidualHeatMap;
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
  QPlainTextEdit* LabHelpMemo;
  TPValueHistogram* LabPValueHistogram;
  TPValueDistribution* LabPValueDistribution;
  TResidualBars* LabResidualBars;        // bins of at most 256 cells
  TResidualHeatMap* LabResidualHeatMap1;  // pairs, one map per source
  TResidualHeatMap* LabResidualHeatMap2;
  QTimer* ProgressTmr;

  // Whether a run is going.
  bool Running() const { return worker_.joinable(); }
  // The last run that ended, cancelled or not; none before.
  const std::optional<TLabRun>& LastRun() const { return lastRun_; }

 signals:
  // A run has ended and its lines are in the memo (or its error was shown).
  void RunEnded();

 public slots:
  void RunBtnClick();         // reads the page, opens the sources and starts the worker
  void CancelBtnClick();      // asks the run to stop
  void ViewCmbChange();       // the bytes view takes no bins
  void ProgressTmrTimer();    // shows the trials done
  void SaveCsvBtnClick();     // the last run as the runner's CSV
  void SaveJsonBtnClick();    // the last run as the runner's JSON

 private:
  void CreateControls();
  void CreateCharts();
  void LayOutPage();
  void ConnectHandlers();

  // The worker is done: shows the results or the error and makes the page ready again.
  void FinishRun(std::shared_ptr<TLabRun> run, const std::string& error);
  void ShowCharts(const TLabRun& run);
  // Asks for a file and writes text to it.
  void SaveRun(const QString& format, const QString& text);

  TLineSink memo_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<uint32_t> trialsDone_{0};
  std::vector<std::unique_ptr<TValueSource>> sources_;  // read by the worker during a run
  std::optional<TLabRun> lastRun_;
};
