#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "charts/save_dialog.h"
#include "window/charts_window.h"
#include "window/design_controls.h"
#include "window/documentation_window.h"
#include "window/message_boxes.h"
#include "window/pages/demo_page.h"
#include "window/pages/dice_page.h"
#include "window/pages/distributions_page.h"
#include "window/pages/lab_page.h"
#include "window/save_text.h"
#include "window/spin_edit.h"
#include "window/static_text.h"

namespace {

// Sizes are the design's pixels, taken as Qt's device-independent pixels: Qt scales them to
// the actual screen.
constexpr int kMemoWidth = 553;   // the memo's width in the design
constexpr int kPagesWidth = 588;  // the page control's width
constexpr int kPageMargin = 4;    // below and right of a page's last control

const QString kSizeKey = QStringLiteral("window/size");
const QString kSplitterKey = QStringLiteral("window/splitter");

// A menu entry with its object name and shortcut.
QAction* MenuEntry(QMenu* menu, QAction* action, const char* name, const QKeySequence& keys = {}) {
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  menu->addAction(action);
  return action;
}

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
  // A page laid out by a layout fits any width: it never scrolls sideways.
  if (page->layout() != nullptr) scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setWidget(page);
  pages->addTab(scroller, caption);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  CreateControls();
  CreateMenus();
  LayOutWindow();
  ConnectHandlers();
  RestoreLayout();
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
  // The results keep their columns: long lines scroll sideways instead of wrapping, and Tab
  // moves on to the next control instead of typing into the results.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(true);

  PageControl1 = Named(new QTabWidget, "PageControl1", ArialFont(17));
  // Tight tabs, all four shown whole: the pages are never narrower than their captions.
  PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; }")
                                  .arg(3)
                                  .arg(2));
  PageControl1->setUsesScrollButtons(false);
  PageControl1->setElideMode(Qt::ElideNone);
  MainSplt = Named(new QSplitter(Qt::Horizontal, Panel1), "MainSplt");
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setStyleSheet(QStringLiteral("QStatusBar { color: #a00000; }"));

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
  // The tab bar's width with its style, so that the page control never clips the last tab.
  PageControl1->tabBar()->ensurePolished();
  PageControl1->setMinimumWidth(std::max({kPagesWidth, PageControl1->minimumSizeHint().width(),
                                          PageControl1->tabBar()->sizeHint().width() + 2}));

  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::CreateMenus() {
  MainMenu = Named(new QMenuBar(this), "MainMenu");
  QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("FileMenu"));
  SaveResultsAct = MenuEntry(file, new QAction(QStringLiteral("Save results…"), this),
                             "SaveResultsAct", QKeySequence::Save);
  SaveCsvAct = MenuEntry(file, new QAction(QStringLiteral("Save CSV…"), this), "SaveCsvAct");
  SaveJsonAct = MenuEntry(file, new QAction(QStringLiteral("Save JSON…"), this), "SaveJsonAct");
  SaveCsvAct->setEnabled(false);
  SaveJsonAct->setEnabled(false);
  file->addSeparator();
  ClearResultsAct = MenuEntry(file, new QAction(QStringLiteral("Clear results"), this),
                              "ClearResultsAct");
  file->addSeparator();
  QuitAct = MenuEntry(file, new QAction(QStringLiteral("Quit"), this), "QuitAct",
                      QKeySequence::Quit);
  QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  DocumentationAct = MenuEntry(help, new QAction(QStringLiteral("Documentation"), this),
                               "DocumentationAct", QKeySequence::HelpContents);
  AboutAct = MenuEntry(help, new QAction(QStringLiteral("About rngchisq"), this), "AboutAct");
  // The shortcuts work wherever the focus is in the window.
  addActions({SaveResultsAct, QuitAct, DocumentationAct});
}

void TForm1::LayOutWindow() {
  // Memo on the left, pages on the right (553 : 588 of the width), credit line at the bottom.
  // The splitter between them moves as the user likes; a wider window widens the memo.
  Memo1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  auto* pagesColumn = new QWidget;
  pagesColumn->setObjectName(QStringLiteral("PagesColumn"));
  auto* pagesLayout = new QVBoxLayout(pagesColumn);
  pagesLayout->setContentsMargins(0, 23, 0, 18);
  pagesLayout->addWidget(PageControl1);
  MainSplt->addWidget(Memo1);
  MainSplt->addWidget(pagesColumn);
  MainSplt->setChildrenCollapsible(false);
  MainSplt->setStretchFactor(0, 1);
  MainSplt->setStretchFactor(1, 0);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 0, 1);
  panelLayout->addWidget(MainSplt);

  auto* windowLayout = new QVBoxLayout(this);
  windowLayout->setContentsMargins(0, 0, 0, 0);
  windowLayout->setSpacing(0);
  windowLayout->setMenuBar(MainMenu);
  windowLayout->addWidget(Panel1, 1);
  windowLayout->addWidget(StatusBar);
  windowLayout->addWidget(StaticText1);
}

void TForm1::RestoreLayout() {
  const QSettings settings;
  const QSize size = settings.value(kSizeKey).toSize();
  resize(size.isValid() ? size : QSize(1148, 715));
  if (!MainSplt->restoreState(settings.value(kSplitterKey).toByteArray()))
    MainSplt->setSizes({kMemoWidth, kPagesWidth});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
}

void TForm1::closeEvent(QCloseEvent* event) {
  QSettings settings;
  settings.setValue(kSizeKey, size());
  settings.setValue(kSplitterKey, MainSplt->saveState());
  QWidget::closeEvent(event);
}

void TForm1::ConnectHandlers() {
  connect(StaticText1, &TStaticText::clicked, this, &TForm1::StaticText1Click);
  connect(Memo1, &QWidget::customContextMenuRequested, this, &TForm1::Memo1ContextPopup);
  connect(SaveResultsAct, &QAction::triggered, this, &TForm1::SaveResultsActClick);
  connect(ClearResultsAct, &QAction::triggered, this, &TForm1::ClearResultsActClick);
  connect(SaveCsvAct, &QAction::triggered, LabPage, &TLabPage::SaveCsvBtnClick);
  connect(SaveJsonAct, &QAction::triggered, LabPage, &TLabPage::SaveJsonBtnClick);
  connect(LabPage, &TLabPage::RunEnded, this, [this] {
    SaveCsvAct->setEnabled(LabPage->HasResults());
    SaveJsonAct->setEnabled(LabPage->HasResults());
  });
  connect(LabPage, &TLabPage::InputProblem, this, &TForm1::ShowInputProblem);
  connect(DistributionsPage, &TDistributionsPage::InputProblem, this, &TForm1::ShowInputProblem);
  for (TSpinEdit* box : findChildren<TSpinEdit*>())
    connect(box, &TSpinEdit::Corrected, this, [this](QWidget*, const QString& message) {
      StatusBar->showMessage(message);
    });
  connect(QuitAct, &QAction::triggered, this, &QWidget::close);
  connect(DocumentationAct, &QAction::triggered, this, &TForm1::StaticText1Click);
  connect(AboutAct, &QAction::triggered, this, &TForm1::AboutActClick);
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
  const QString path = AskSaveFileName(this, QStringLiteral("Save results"),
                                       QStringLiteral("results.txt"),
                                       QStringLiteral("Text files (*.txt);;All files (*)"));
  if (path.isEmpty()) return;
  RunGuarded(this,
             [this, &path] { SaveText(path, Memo1->toPlainText(), QStringLiteral("results")); });
}

void TForm1::ClearResultsActClick() {
  if (Memo1->document()->isEmpty()) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Clear results"),
                  QStringLiteral("Clear all results? They cannot be brought back."),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  if (box.exec() == QMessageBox::Yes) Memo1->clear();
}

void TForm1::AboutActClick() {
  QMessageBox::about(
      this, QStringLiteral("About rngchisq"),
      QStringLiteral("<p><b>rngchisq %1</b></p><p>Chi-square tests of pseudo-random number "
                     "generators.</p><p>Free software under the GNU General Public License, "
                     "version 3 or later (GPL-3.0-or-later), with no warranty.</p>")
          .arg(QStringLiteral(RNGCHISQ_VERSION)));
}

void TForm1::ShowInputProblem(QWidget* field, const QString& message) {
  StatusBar->showMessage(message);
  if (field == nullptr) return;
  // The field's page first, so that the focus can go there.
  for (QWidget* page = field; page != nullptr; page = page->parentWidget()) {
    const int index = PageControl1->indexOf(page);
    if (index >= 0) PageControl1->setCurrentIndex(index);
  }
  field->setFocus(Qt::OtherFocusReason);
}
