#pragma once
// The main window: a menu bar, the results memo on the left and three pages of tests and the
// lab page on the right with a splitter between them, a status bar and the credit line along
// the bottom. It assembles the pages; each page is its own class.

#include <QWidget>

#include "platform/line_sink.h"

class QAction;
class QFrame;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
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

  QMenuBar* MainMenu;
  TStaticText* StaticText1;
  QFrame* Panel1;
  QSplitter* MainSplt;  // between the memo and the pages; its place is kept across runs
  QPlainTextEdit* Memo1;
  QTabWidget* PageControl1;
  QStatusBar* StatusBar;  // what went wrong with an input, beside the credit line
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
  QAction* SaveCsvAct;  // the lab's last run
  QAction* SaveJsonAct;
  QAction* QuitAct;
  QAction* DocumentationAct;  // F1
  QAction* AboutAct;

 public slots:
  void StaticText1Click();  // shows the documentation

  void Memo1ContextPopup(const QPoint& pos);  // the edit entries, then Save and Clear results
  void SaveResultsActClick();                 // the memo's text to a file of the user's choice
  void ClearResultsActClick();                // empties the memo, once the user agrees
  void AboutActClick();                       // the version and the licence

  // Shows what is wrong with an input in the status bar and puts the focus on its field.
  void ShowInputProblem(QWidget* field, const QString& message);

 protected:
  // Keeps the window's size and the splitter's place for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void LayOutWindow();
  void ConnectHandlers();
  // The size and splitter place of the last run, else the design's.
  void RestoreLayout();

  // Appends each line to the results memo as it is made.
  TLineSink MemoSink();
};
