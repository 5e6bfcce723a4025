#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "window/charts_window.h"
#include "window/design_controls.h"
#include "window/documentation_window.h"
#include "window/message_boxes.h"
#include "window/pages/demo_page.h"
#include "window/pages/dice_page.h"
#include "window/pages/distributions_page.h"
#include "window/pages/lab_page.h"
#include "window/save_text.h"
#include "window/static_text.h"

namespace {

// Sizes are the design's pixels, taken as Qt's device-independent pixels: Qt scales them to
// the actual screen.
constexpr int kPagesWidth = 588;  // the page control's width; the memo takes the rest
constexpr int kPageMargin = 4;    // below and right of a page's last control

// Adds a page inside a scroll area, so that a window smaller than designed still reaches every
// control: the page keeps the size its controls need (the extent of controls placed by hand,
// or its layout's minimum), and scrolls when the window is smaller.
void AddPage(QTabWidget* pages, QWidget* page, const QString& caption) {
  if (page->layout() == nullptr) {
    QRect extent;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      extent |= control->geometry();
    page->setMinimumSize(extent.right() + 1 + kPageMargin, extent.bottom() + 1 + kPageMargin);
  }
  auto* scroller = new QScrollArea;
  scroller->setObjectName(page->objectName() + QStringLiteral("Scroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  scroller->setWidget(page);
  pages->addTab(scroller, caption);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  CreateControls();
  LayOutWindow();
  ConnectHandlers();
}

void TForm1::CreateControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Chi-Squared testing of Random Number Generators."));
  setFont(ArialFont(14));

  StaticText1 = Named(new TStaticText(this), "StaticText1", ArialFont(17));
  StaticText1->setText(QStringLiteral(
      "rngchisq: chi-square tests of random number generators (click for the documentation)"));
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setFixedHeight(23);
  QFont creditFont = StaticText1->font();
  creditFont.setBold(true);
  creditFont.setUnderline(true);
  StaticText1->setFont(creditFont);
  StaticText1->setStyleSheet(QStringLiteral("color: blue;"));
  StaticText1->setCursor(Qt::PointingHandCursor);

  Panel1 = Named(new QFrame(this), "Panel1", ArialFont(14));
  Memo1 = Named(new QPlainTextEdit(Panel1), "Memo1", CourierFont(17));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  PageControl1 = Named(new QTabWidget(Panel1), "PageControl1", ArialFont(17));
  // Tight tabs, so that the three captions fit side by side as designed.
  PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; }")
                                  .arg(3)
                                  .arg(2));

  DocumentationWnd = new TDocumentationWindow(this);
  DocumentationWnd->setObjectName(QStringLiteral("DocumentationWnd"));
  ChartsWnd = new TChartsWindow(this);
  ChartsWnd->setObjectName(QStringLiteral("ChartsWnd"));

  AddPage(PageControl1, DemoPage = new TDemoPage(MemoSink()), QStringLiteral("Chi_Squared Test"));
  AddPage(PageControl1, DicePage = new TDicePage(MemoSink()),
          QStringLiteral("  Tolva's Chi-Squared Test  "));
  AddPage(PageControl1, DistributionsPage = new TDistributionsPage(MemoSink(), ChartsWnd),
          QStringLiteral("My RNG Chi-Squared Tests  "));
  AddPage(PageControl1, LabPage = new TLabPage(MemoSink()), QStringLiteral("Lab"));
  PageControl1->setCurrentIndex(0);

  SaveResultsAct = new QAction(QStringLiteral("Save results…"), this);
  SaveResultsAct->setObjectName(QStringLiteral("SaveResultsAct"));
  ClearResultsAct = new QAction(QStringLiteral("Clear results"), this);
  ClearResultsAct->setObjectName(QStringLiteral("ClearResultsAct"));
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::LayOutWindow() {
  // Memo on the left, pages on the right (553 : 588 of the width), credit line at the bottom.
  // Beyond that width the memo takes all of it, so that fewer result lines wrap.
  // The two share the width by their stretch alone, whatever their contents would like.
  Memo1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  PageControl1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  PageControl1->setMaximumWidth(kPagesWidth);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 0, 1);
  panelLayout->setSpacing(6);
  panelLayout->addWidget(Memo1, 553);
  auto* pagesColumn = new QVBoxLayout;
  pagesColumn->setContentsMargins(0, 23, 0, 18);
  pagesColumn->addWidget(PageControl1);
  panelLayout->addLayout(pagesColumn, kPagesWidth);

  auto* windowLayout = new QVBoxLayout(this);
  windowLayout->setContentsMargins(0, 0, 0, 0);
  windowLayout->setSpacing(0);
  windowLayout->addWidget(Panel1, 1);
  windowLayout->addWidget(StaticText1);

  resize(1148, 715);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
}

void TForm1::ConnectHandlers() {
  connect(StaticText1, &TStaticText::clicked, this, &TForm1::StaticText1Click);
  connect(Memo1, &QWidget::customContextMenuRequested, this, &TForm1::Memo1ContextPopup);
  connect(SaveResultsAct, &QAction::triggered, this, &TForm1::SaveResultsActClick);
  connect(ClearResultsAct, &QAction::triggered, this, &TForm1::ClearResultsActClick);
}

TLineSink TForm1::MemoSink() {
  return [this](const std::string& line) {
    // Every line ends with a line break, so an empty line counts as one; a last line that the
    // user left without a break gets one first. The program's lines cannot be undone: undo
    // is off while they are added, which also forgets the user's edits before them.
    QTextDocument* document = Memo1->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty()) cursor.insertBlock();
    cursor.insertText(QString::fromStdString(line));
    cursor.insertBlock();
    document->setUndoRedoEnabled(true);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
  };
}

void TForm1::StaticText1Click() {
  DocumentationWnd->show();
  DocumentationWnd->raise();
  DocumentationWnd->activateWindow();
}

void TForm1::Memo1ContextPopup(const QPoint& pos) {
  const std::unique_ptr<QMenu> menu(Memo1->createStandardContextMenu());
  menu->setObjectName(QStringLiteral("Memo1Menu"));
  menu->addSeparator();
  menu->addAction(SaveResultsAct);
  menu->addAction(ClearResultsAct);
  menu->exec(Memo1->viewport()->mapToGlobal(pos));
}

void TForm1::SaveResultsActClick() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save results"), QDir::home().filePath(QStringLiteral("results.txt")),
      QStringLiteral("Text files (*.txt);;All files (*)"));
  if (path.isEmpty()) return;
  RunGuarded(this,
             [this, &path] { SaveText(path, Memo1->toPlainText(), QStringLiteral("results")); });
}

void TForm1::ClearResultsActClick() { Memo1->clear(); }
