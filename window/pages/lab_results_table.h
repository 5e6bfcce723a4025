#pragma once
// The lab's results at a glance: a row per source and test with its p-value and its verdict,
// coloured pass (green), suspicious (yellow: passed, but with a p below the battery's retest
// threshold) or fail (red).

#include <QTableWidget>
#include <string>
#include <vector>

#include "lab/battery_run.h"
#include "lab/lab_run.h"

enum class TResultMark { Pass, Suspicious, Fail };

struct TResultRow {
  std::string source;
  std::string test;  // "bins, 10 bins"; a battery's test with its options
  Extended pValue = 1;  // the smaller second-level p of a view; a battery test's (retest's) p
  TResultMark mark = TResultMark::Pass;
};

// One row per source of a view's run.
std::vector<TResultRow> ViewResultRows(const TLabRun& run);

// One row per source and test of a battery, at the last length each source reached.
std::vector<TResultRow> BatteryResultRows(const TBatteryRun& run);

class TLabResultsTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit TLabResultsTable(QWidget* parent = nullptr);

  // Shows the rows, p-values with the formatter's separators.
  void ShowRows(const std::vector<TResultRow>& rows);
  // The colour of a mark.
  static QColor MarkColour(TResultMark mark);
};
