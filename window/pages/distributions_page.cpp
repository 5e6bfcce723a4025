/*
 * Runs two distribution tests from the numbers in three spin boxes. A click first checks the boxes
 * its run reads and stops with InputProblem if one is refused. Otherwise the test writes its lines
 * to the memo sink while an observer gathers p-values, which go to the charts window once the test
 * has returned. Both runs share the sample and trial boxes, and RunGuarded turns an exception into
 * an error box.
 */
#include "window/pages/distributions_page.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "procedures/digit_distribution.h"
#include "procedures/quantile_distribution.h"
#include "procedures/trial_p_values.h"
#include "window/charts_window.h"
#include "window/design_controls.h"
#include "window/help_texts.h"
#include "window/message_boxes.h"
#include "window/spin_edit.h"

namespace {

// Sets the application-wide busy cursor for as long as it lives.
class TBusyCursor {
 public:
  // Qt stacks override cursors, so each one set here needs exactly one restore.
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore a cursor it never set.
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

// The page borrows charts and does not delete it; the main window creates it before this page and
// owns it.
TDistributionsPage::TDistributionsPage(TLineSink memo, TChartsWindow* charts, QWidget* parent)
    : QWidget(parent), memo_(std::move(memo)), charts_(charts) {
  Named(this, "TabSheet3", ArialFont(14));
  Memo2 = HelpText(this, "Memo2", QRect(12, 19, 541, 358), MyRngHelpText(), Qt::ScrollBarAlwaysOn);
  DigitsBtn =
      DesignButton(this, "DigitsBtn", QRect(362, 401, 209, 73),
                   QStringLiteral("Distribution of digits for single digit random numbers"));
  DecilesBtn = DesignButton(this, "DecilesBtn", QRect(362, 538, 209, 42),
                            QStringLiteral("Quantile distribution of values across entire range"));
  DecilesBtn->setLayoutDirection(Qt::LeftToRight);
  Label3 = DesignLabel(this, "Label3", QRect(23, 432, 129, 57),
                       QStringLiteral("Number of trials (Detail displayed for 1st 10 trials)"), 17);
  TrialsEdt = DesignSpinEdit(this, "TrialsEdt", QRect(158, 429, 62, 29), 1, 1000, 10);
  Label4 = DesignLabel(this, "Label4", QRect(23, 506, 129, 39),
                       QStringLiteral("Number of samples per trial"), 17);
  SamplesEdt = DesignSpinEdit(this, "SamplesEdt", QRect(158, 503, 86, 29), 2, 100000, 10000);
  Label2 = DesignLabel(this, "Label2", QRect(396, 503, 129, 35),
                       QStringLiteral("Number of bins for quantile testing"), 14);
  QuantilesEdt = DesignSpinEdit(this, "QuantilesEdt", QRect(531, 503, 41, 29), 2, 100, 10);

  TrialsEdt->setAccessibleName(QStringLiteral("Number of trials"));
  SamplesEdt->setAccessibleName(QStringLiteral("Number of samples per trial"));
  QuantilesEdt->setAccessibleName(QStringLiteral("Number of bins"));

  // Keyboard order of the page.
  QWidget::setTabOrder(Memo2, DecilesBtn);
  // Each call puts its second widget right after its first, so the calls must follow the chain
  // from front to back.
  QWidget::setTabOrder(DecilesBtn, DigitsBtn);
  QWidget::setTabOrder(DigitsBtn, QuantilesEdt);
  QWidget::setTabOrder(QuantilesEdt, TrialsEdt);
  QWidget::setTabOrder(TrialsEdt, SamplesEdt);

  connect(DigitsBtn, &QPushButton::clicked, this, &TDistributionsPage::DigitsBtnClick);
  connect(DecilesBtn, &QPushButton::clicked, this, &TDistributionsPage::DecilesBtnClick);
}

bool TDistributionsPage::InputsAreWhole(std::initializer_list<TSpinEdit*> boxes) {
  TSpinEdit* refused = FirstRefused(boxes);
  // Problem() is dereferenced unchecked, which relies on a refused box having a message. The main
  // window shows it and moves the focus to the box.
  if (refused != nullptr) emit InputProblem(refused, *refused->Problem());
  return refused == nullptr;
}

void TDistributionsPage::DigitsBtnClick() {
  // The bins box is left out because this run does not read it, so a bad entry there does not
  // block the digits test.
  if (!InputsAreWhole({SamplesEdt, TrialsEdt})) return;
  RunGuarded(window(), [this] {
    // Unwinding destroys this before RunGuarded's catch block runs, so the error box opens with
    // the normal cursor back.
    const TBusyCursor busy;
    const int N = SamplesEdt->Value();
    const int T = TrialsEdt->Value();
    // Fresh for each click, so p-values of separate runs never mix; it must outlive the test,
    // whose observer fills it.
    TTrialPValues pValues;
    DigitsTest(N, T, TSeeds{}, memo_, pValues.Observer());
    // Reached only when the test returns normally: after an exception the charts are not given the
    // partial run.
    charts_->ShowRun(QStringLiteral("digits"), pValues);
  });
}

void TDistributionsPage::DecilesBtnClick() {
  if (!InputsAreWhole({QuantilesEdt, SamplesEdt, TrialsEdt})) return;
  RunGuarded(window(), [this] {
    const TBusyCursor busy;
    const int B = QuantilesEdt->Value();
    const int N = SamplesEdt->Value();
    const int T = TrialsEdt->Value();
    TTrialPValues pValues;
    QuantilesTest(B, N, T, TSeeds{}, memo_, pValues.Observer());
    // The bin count goes into the caption, so B = 10 gives "quantiles, 10 bins".
    charts_->ShowRun(QStringLiteral("quantiles, %1 bins").arg(B), pValues);
  });
}
