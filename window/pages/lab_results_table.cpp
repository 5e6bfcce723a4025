/*
 * Turns finished lab and battery runs into flat rows of source, test, p-value and mark, then shows
 * them in a read-only table. ViewResultRows and BatteryResultRows each reduce their own kind of
 * run to TResultRow, so ShowRows need not know which kind it is given. The mark is settled while a
 * row is built; the table only maps it to a word and a background colour.
 */
#include "window/pages/lab_results_table.h"

#include <QHeaderView>
#include <algorithm>

#include "lab/battery_output.h"
#include "lab/views.h"
#include "platform/format.h"

namespace {

const char* MarkName(TResultMark mark) {
  switch (mark) {
    case TResultMark::Pass:
      return "pass";
    case TResultMark::Suspicious:
      return "suspicious";
    case TResultMark::Fail:
      return "fail";
  }
  return "";
}

// A failed verdict wins whatever p is. Otherwise p alone decides, and a p exactly equal to
// kSuspicious still passes.
TResultMark Mark(TVerdict verdict, Extended p) {
  if (verdict == TVerdict::Fail) return TResultMark::Fail;
  return p < kSuspicious ? TResultMark::Suspicious : TResultMark::Pass;
}

}  // namespace

std::vector<TResultRow> ViewResultRows(const TLabRun& run) {
  std::string test = ViewName(run.params.view);
  if (run.params.view != TLabView::Bytes) test += ", " + std::to_string(run.params.bins) + " bins";
  std::vector<TResultRow> rows;
  for (const TLabSourceResult& source : run.sources) {
    // Starts at 1, the largest possible p-value, so a source with neither result shows 1. With 0.2
    // from ks and 0.03 from ad, the row shows 0.03.
    Extended p = 1;
    if (source.ks) p = std::min(p, source.ks->pValue);
    if (source.ad) p = std::min(p, source.ad->pValue);
    rows.push_back({source.name, test, p, Mark(source.verdict, p)});
  }
  return rows;
}

std::vector<TResultRow> BatteryResultRows(const TBatteryRun& run) {
  std::vector<TResultRow> rows;
  for (size_t s = 0; s < run.sources.size(); ++s) {
    // A source without a last length gets no rows. The dereference below relies on this index
    // having an entry for source s.
    const std::optional<size_t> last = LastLengthOf(run, s);
    if (!last) continue;
    const TBatterySourceLength& length = *run.done[*last].sources[s];
    for (size_t t = 0; t < length.tests.size(); ++t) {
      const TBatteryTestResult& result = length.tests[t];
      if (!result.judged) continue;
      // Results and the tier's tests are matched by position, so t must keep counting past
      // unjudged results.
      const TBatteryTest& test = run.params.tier->tests[t];
      std::string name = BatteryTestName(test);
      const std::string options = BatteryTestOptions(test);
      if (!options.empty()) name += " " + options;
      // A retest replaces the first p-value but still rules out a pass: a retest p of 0.5 without
      // a failed verdict is shown as 0.500000 and suspicious.
      const Extended p = result.retested ? result.retestPValue : result.pValue;
      rows.push_back({run.sources[s].name, name, p,
                      result.verdict == TVerdict::Fail ? TResultMark::Fail
                      : result.retested || p < kSuspicious ? TResultMark::Suspicious
                                                           : TResultMark::Pass});
    }
  }
  return rows;
}

TLabResultsTable::TLabResultsTable(QWidget* parent) : QTableWidget(0, 4, parent) {
  setHorizontalHeaderLabels({QStringLiteral("source"), QStringLiteral("test"),
                             QStringLiteral("p"), QStringLiteral("verdict")});
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
}

QColor TLabResultsTable::MarkColour(TResultMark mark) {
  switch (mark) {
    case TResultMark::Pass:
      return QColor(200, 235, 200);
    case TResultMark::Suspicious:
      return QColor(250, 235, 160);
    case TResultMark::Fail:
      return QColor(245, 180, 180);
  }
  return {};
}

void TLabResultsTable::ShowRows(const std::vector<TResultRow>& rows) {
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const TResultRow& row = rows[static_cast<size_t>(r)];
    // The order must match the header labels, and the alignment check below expects p at index 2.
    const QStringList cells = {QString::fromStdString(row.source), QString::fromStdString(row.test),
                               QString::fromStdString(Format("%.6f", {row.pValue})),
                               QString::fromLatin1(MarkName(row.mark))};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setBackground(MarkColour(row.mark));
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one it replaces, so ShowRows can be
      // called repeatedly.
      setItem(r, c, item);
    }
  }
  // As tall as its rows, so the page does not scroll inside the table.
  int height = horizontalHeader()->height() + 2 * frameWidth();
  for (int r = 0; r < rowCount(); ++r) height += rowHeight(r);
  setFixedHeight(height);
}
