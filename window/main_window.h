#pragma once
// The main window: the results memo on the left, three pages of tests and the lab page on the
// right and the credit line along the bottom.

#include <QWidget>
#include <functional>

#include "app/line_sink.h"

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TChartsWindow;
class TDocumentationWindow;
class TLabPage;
class TSpinEdit;
class TStaticText;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  TStaticText* StaticText1;
  QFrame* Panel1;
  QPlainTextEdit* Memo1;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QPlainTextEdit* Memo2;
  QPushButton* CHSQDemoBtn;
  QPlainTextEdit* Memo3;
  QPlainTextEdit* Memo4;
  QPushButton* DecilesBtn;
  QPushButton* DigitsBtn;
  QPushButton* TolvaBtn;
  TSpinEdit* QuantilesEdt;
  QLabel* Label2;
  TSpinEdit* TrialsEdt;
  QLabel* Label3;
  TSpinEdit* SamplesEdt;
  QLabel* Label4;
  TLabPage* LabPage;  // the fourth page: the generator lab

  // Beside the pages: the documentation the credit line opens, the charts of the third page's
  // runs, and the results memo's own entries of its context menu.
  TDocumentationWindow* DocumentationWnd;
  TChartsWindow* ChartsWnd;
  QAction* SaveResultsAct;
  QAction* ClearResultsAct;

 public slots:
  void StaticText1Click();  // shows the documentation
  void CHSQDemoBtnClick();  // the chi-square demonstration
  void DigitsBtnClick();    // the single-digit distribution test
  void DecilesBtnClick();   // the quantile distribution test
  void TolvaBtnClick();     // the dice example
  void Memo4Change();       // nothing

  void Memo1ContextPopup(const QPoint& pos);  // the edit entries, then Save and Clear results
  void SaveResultsActClick();                 // the memo's text to a file of the user's choice
  void ClearResultsActClick();                // empties the memo

 private:
  void CreateControls();
  void CreateFirstPage();
  void CreateSecondPage();
  void CreateThirdPage();
  void LayOutWindow();
  void ConnectHandlers();

  // Appends each line to the results memo as it is made.
  TLineSink MemoSink();
  // Runs a handler's body; an exception that leaves it is shown in the error box.
  void RunGuarded(const std::function<void()>& body);
};
