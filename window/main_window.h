#pragma once
// The main window: the results memo on the left, three pages of tests and the lab page on the
// right and the credit line along the bottom. It assembles the pages; each page is its own class.

#include <QWidget>

#include "platform/line_sink.h"

class QAction;
class QFrame;
class QPlainTextEdit;
class QTabWidget;
class TChartsWindow;
class TDemoPage;
class TDicePage;
class TDistributionsPage;
class TDocumentationWindow;
class TLabPage;
class TStaticText;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  TStaticText* StaticText1;
  QFrame* Panel1;
  QPlainTextEdit* Memo1;
  QTabWidget* PageControl1;
  TDemoPage* DemoPage;                    // TabSheet1: the chi-square demonstration
  TDicePage* DicePage;                    // TabSheet2: the dice example
  TDistributionsPage* DistributionsPage;  // TabSheet3: the two generators side by side
  TLabPage* LabPage;                      // the fourth page: the generator lab

  // Beside the pages: the documentation the credit line opens, the charts of the third page's
  // runs, and the results memo's own entries of its context menu.
  TDocumentationWindow* DocumentationWnd;
  TChartsWindow* ChartsWnd;
  QAction* SaveResultsAct;
  QAction* ClearResultsAct;

 public slots:
  void StaticText1Click();  // shows the documentation

  void Memo1ContextPopup(const QPoint& pos);  // the edit entries, then Save and Clear results
  void SaveResultsActClick();                 // the memo's text to a file of the user's choice
  void ClearResultsActClick();                // empties the memo

 private:
  void CreateControls();
  void LayOutWindow();
  void ConnectHandlers();

  // Appends each line to the results memo as it is made.
  TLineSink MemoSink();
};
