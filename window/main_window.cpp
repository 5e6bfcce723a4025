#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

#include "app/charts_window.h"
#include "app/demo_page.h"
#include "app/design_controls.h"
#include "app/dice_page.h"
#include "app/digits_test.h"
#include "app/documentation_window.h"
#include "app/help_texts.h"
#include "app/lab_page.h"
#include "app/message_boxes.h"
#include "app/quantiles_test.h"
#include "app/save_text.h"
#include "app/spin_edit.h"
#include "app/static_text.h"
#include "app/trial_p_values.h"

namespace {

// Sizes are the design's pixels, taken as Qt's device-independent pixels: Qt scales them to
// the actual screen.
constexpr int kPagesWidth = 588;  // the page control's width; the memo takes the rest
constexpr int kPageMargin = 4;    // below and right of a page's last control

QPushButton* Button(QWidget* page, const char* name, QRect geometry, const QString& caption) {
  auto* button = Named(new QPushButton(page), name, ArialFont(14));
  button->setGeometry(geometry);
  // A label inside the button lets a long caption wrap.
  auto* text = new QLabel(caption, button);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(text);
  button->setAccessibleName(caption);
  return button;
}

QLabel* FixedLabel(QWidget* page, const char* name, QRect geometry, const QString& caption,
                   int fontPixels) {
  auto* label = Named(new QLabel(caption, page), name, ArialFont(fontPixels));
  label->setWordWrap(true);
  // As tall as the wrapped caption needs, should the font run wider than designed.
  geometry.setHeight(std::max(geometry.height(), label->heightForWidth(geometry.width())));
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

TSpinEdit* SpinEdit(QWidget* page, const char* name, QRect geometry, int minValue, int maxValue,
                    int startValue) {
  auto* edit = Named(new TSpinEdit(minValue, maxValue, startValue, page), name, ArialFont(17));
  // Wide enough for its largest value beside the arrows, keeping the designed right edge.
  const int width = std::max(geometry.width(), edit->sizeHint().width());
  edit->setGeometry(geometry.right() + 1 - width, geometry.y(), width, geometry.height());
  return edit;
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
  scroller->setWidget(page);
  pages->addTab(scroller, caption);
}

// Sets the application-wide busy cursor for as long as it lives.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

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
  CreateFirstPage();
  CreateSecondPage();
  CreateThirdPage();
  AddPage(PageControl1, LabPage = new TLabPage(MemoSink()), QStringLiteral("Lab"));
  PageControl1->setCurrentIndex(0);

  DocumentationWnd = new TDocumentationWindow(this);
  DocumentationWnd->setObjectName(QStringLiteral("DocumentationWnd"));
  ChartsWnd = new TChartsWindow(this);
  ChartsWnd->setObjectName(QStringLiteral("ChartsWnd"));
  SaveResultsAct = new QAction(QStringLiteral("Save results…"), this);
  SaveResultsAct->setObjectName(QStringLiteral("SaveResultsAct"));
  ClearResultsAct = new QAction(QStringLiteral("Clear results"), this);
  ClearResultsAct->setObjectName(QStringLiteral("ClearResultsAct"));
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::CreateFirstPage() {
  TabSheet1 = Named(new QWidget, "TabSheet1", ArialFont(17));
  Memo4 = HelpText(TabSheet1, "Memo4", QRect(12, 24, 540, 505), ChiSquaredHelpText(),
                   Qt::ScrollBarAlwaysOff);
  CHSQDemoBtn = Button(TabSheet1, "CHSQDemoBtn", QRect(152, 554, 201, 25),
                       QStringLiteral("Chi-Squared 1 Demo"));
  AddPage(PageControl1, TabSheet1, QStringLiteral("Chi_Squared Test"));
}

void TForm1::CreateSecondPage() {
  TabSheet2 = Named(new QWidget, "TabSheet2", ArialFont(14));
  Memo3 = HelpText(TabSheet2, "Memo3", QRect(3, 24, 574, 506), TolvaHelpText(),
                   Qt::ScrollBarAlwaysOn);
  TolvaBtn = Button(TabSheet2, "TolvaBtn", QRect(158, 552, 189, 25),
                    QStringLiteral("Calculate Tolva results"));
  AddPage(PageControl1, TabSheet2, QStringLiteral("  Tolva's Chi-Squared Test  "));
}

void TForm1::CreateThirdPage() {
  TabSheet3 = Named(new QWidget, "TabSheet3", ArialFont(14));
  Memo2 = HelpText(TabSheet3, "Memo2", QRect(12, 19, 541, 358), MyRngHelpText(),
                   Qt::ScrollBarAlwaysOn);
  DigitsBtn = Button(TabSheet3, "DigitsBtn", QRect(362, 401, 209, 73),
                     QStringLiteral("Distribution of digits for single digit random numbers"));
  DecilesBtn = Button(TabSheet3, "DecilesBtn", QRect(362, 538, 209, 42),
                      QStringLiteral("Quantile distribution of values across entire range"));
  DecilesBtn->setLayoutDirection(Qt::LeftToRight);
  Label3 = FixedLabel(TabSheet3, "Label3", QRect(23, 432, 129, 57),
                      QStringLiteral("Number of trials (Detail displayed for 1st 10 trials)"), 17);
  TrialsEdt = SpinEdit(TabSheet3, "TrialsEdt", QRect(158, 429, 62, 29), 1, 1000, 10);
  Label4 = FixedLabel(TabSheet3, "Label4", QRect(23, 506, 129, 39),
                      QStringLiteral("Number of samples per trial"), 17);
  SamplesEdt = SpinEdit(TabSheet3, "SamplesEdt", QRect(158, 503, 86, 29), 2, 100000, 10000);
  Label2 = FixedLabel(TabSheet3, "Label2", QRect(396, 503, 129, 35),
                      QStringLiteral("Number of bins for quantile testing"), 14);
  QuantilesEdt = SpinEdit(TabSheet3, "QuantilesEdt", QRect(531, 503, 41, 29), 2, 100, 10);

  // Keyboard order of the page.
  QWidget::setTabOrder(Memo2, DecilesBtn);
  QWidget::setTabOrder(DecilesBtn, DigitsBtn);
  QWidget::setTabOrder(DigitsBtn, QuantilesEdt);
  QWidget::setTabOrder(QuantilesEdt, TrialsEdt);
  QWidget::setTabOrder(TrialsEdt, SamplesEdt);
  AddPage(PageControl1, TabSheet3, QStringLiteral("My RNG Chi-Squared Tests  "));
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
  connect(CHSQDemoBtn, &QPushButton::clicked, this, &TForm1::CHSQDemoBtnClick);
  connect(DigitsBtn, &QPushButton::clicked, this, &TForm1::DigitsBtnClick);
  connect(DecilesBtn, &QPushButton::clicked, this, &TForm1::DecilesBtnClick);
  connect(TolvaBtn, &QPushButton::clicked, this, &TForm1::TolvaBtnClick);
  connect(Memo4, &QPlainTextEdit::textChanged, this, &TForm1::Memo4Change);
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

void TForm1::RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    ShowErrorBox(this, error.what());
  }
}

void TForm1::StaticText1Click() {
  DocumentationWnd->show();
  DocumentationWnd->raise();
  DocumentationWnd->activateWindow();
}

void TForm1::CHSQDemoBtnClick() {
  RunGuarded([this] { ChiSquaredDemo(MemoSink()); });
}

void TForm1::TolvaBtnClick() {
  RunGuarded([this] { TolvaExample(MemoSink()); });
}

void TForm1::DigitsBtnClick() {
  RunGuarded([this] {
    const TBusyCursor busy;
    const int N = SamplesEdt->Value();
    const int T = TrialsEdt->Value();
    TTrialPValues pValues;
    DigitsTest(N, T, TSeeds{}, MemoSink(), pValues.Observer());
    ChartsWnd->ShowRun(QStringLiteral("digits"), pValues);
  });
}

void TForm1::DecilesBtnClick() {
  RunGuarded([this] {
    const TBusyCursor busy;
    const int B = QuantilesEdt->Value();
    const int N = SamplesEdt->Value();
    const int T = TrialsEdt->Value();
    TTrialPValues pValues;
    QuantilesTest(B, N, T, TSeeds{}, MemoSink(), pValues.Observer());
    ChartsWnd->ShowRun(QStringLiteral("quantiles, %1 bins").arg(B), pValues);
  });
}

void TForm1::Memo4Change() {}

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
  RunGuarded([this, &path] { SaveText(path, Memo1->toPlainText(), QStringLiteral("results")); });
}

void TForm1::ClearResultsActClick() { Memo1->clear(); }
