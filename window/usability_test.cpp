// The window as a desktop program, driven by real keys, clicks and pastes (run under en_US and
// de_DE): tabs, splitter, keyboard, input, dialogs, progress and layout.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <memory>

#include "charts/modal_testing.h"
#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "charts/residual_heat_map.h"
#include "charts/save_dialog.h"
#include "platform/format.h"
#include "startup/locale_settings.h"
#include "window/documentation_window.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/pages/lab_page.h"
#include "window/pages/lab_results_table.h"
#include "window/pages/lab_source_box.h"
#include "window/spin_edit.h"

namespace {

template <class T>
T* Control(const QObject* window, const char* name) {
  T* control = window->findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

void Retype(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

void Paste(QWidget* edit, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class TUsabilityTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  std::unique_ptr<TForm1> form;
  TLabPage* lab = nullptr;
  QString decimal;  // the locale's decimal separator

  void NewForm() {
    form = std::make_unique<TForm1>();
    InstallMessageBoxes(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    lab = form->LabPage;
  }

  QStringList MemoLines() const {
    QStringList lines = form->Memo1->toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // Runs the lab with the page's numbers and fixed seeds, pressing Enter in the samples box.
  void RunLabByEnter(const QString& trials, const QString& samples) {
    Retype(lab->LabTrialsEdt, trials);
    Retype(lab->LabSamplesEdt, samples);
    Retype(lab->Source1Box->SeedEdt, QStringLiteral("1"));
    Retype(lab->Source2Box->SeedEdt, QStringLiteral("2"));
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    QTest::keyClick(lab->LabSamplesEdt, Qt::Key_Return);
    QVERIFY(lab->Running());
    QVERIFY(ended.wait(60000));
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    LoadLocaleSeparators();
    decimal = QLocale().decimalPoint();
    NewForm();
  }

  void init() {
    form->Memo1->clear();
    form->StatusBar->clearMessage();
  }

  // Fault 2: at the designed size the tab bar shows all four captions whole, no scroll arrows.
  void allFourTabCaptionsShowAtTheDefaultSize() {
    QCOMPARE(form->size(), QSize(1148, 715));
    QTabBar* tabs = form->PageControl1->tabBar();
    QCOMPARE(tabs->count(), 4);
    const QRect inWindow(form->PageControl1->mapTo(form.get(), QPoint()),
                         form->PageControl1->size());
    QVERIFY(form->rect().contains(inWindow));
    for (int index = 0; index < tabs->count(); ++index) {
      QVERIFY2(tabs->rect().contains(tabs->tabRect(index)), qPrintable(tabs->tabText(index)));
      const QRect tab(tabs->mapTo(form->PageControl1, tabs->tabRect(index).topLeft()),
                      tabs->tabRect(index).size());
      QVERIFY2(form->PageControl1->rect().contains(tab), qPrintable(tabs->tabText(index)));
      QVERIFY(tabs->tabRect(index).width() >=
              tabs->fontMetrics().horizontalAdvance(tabs->tabText(index)));
    }
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) QVERIFY(!arrow->isVisible());
    // A click on the last caption opens the lab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(form->PageControl1->currentIndex(), 3);
    form->PageControl1->setCurrentIndex(0);
  }

  // The splitter's place and the window's size come back at the next start.
  void theSplitterAndTheSizeAreRemembered() {
    QList<int> sizes = form->MainSplt->sizes();
    form->MainSplt->setSizes({sizes[0] - 150, sizes[1] + 150});
    form->resize(1300, 760);
    QCoreApplication::processEvents();
    const QList<int> moved = form->MainSplt->sizes();
    form->close();
    NewForm();
    QCOMPARE(form->size(), QSize(1300, 760));
    QCOMPARE(form->MainSplt->sizes(), moved);
    QSettings().clear();
    NewForm();
    QCOMPARE(form->size(), QSize(1148, 715));
  }

  // Faults 4 and 5: the results keep their lines whole; Tab leaves the memo untouched.
  void theResultsDoNotWrapAndTabLeavesThem() {
    QTest::mouseClick(Control<QPushButton>(form.get(), "TolvaBtn"), Qt::LeftButton);
    QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    const QString before = form->Memo1->toPlainText();
    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QVERIFY(!form->Memo1->hasFocus());
    QCOMPARE(form->Memo1->toPlainText(), before);
    // Every line is one line of the view: as many visual lines as blocks.
    for (QTextBlock block = form->Memo1->document()->begin(); block.isValid(); block = block.next())
      QCOMPARE(block.layout()->lineCount(), 1);
  }

  // Fault 5: Enter in a field and Ctrl+Return run; Alt+R is Run's mnemonic; after a run
  // started from Run the focus is on Run again; the keyboard follows the rows.
  void theKeyboardRunsAndKeepsTheFocusOnRun() {
    form->PageControl1->setCurrentIndex(3);
    RunLabByEnter(QStringLiteral("3"), QStringLiteral("1000"));
    QVERIFY(MemoLines().first().contains(QStringLiteral("3 trials")));
    form->Memo1->clear();
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    lab->LevelEdt->setFocus();
    QTest::keyClick(lab->LevelEdt, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(ended.wait(60000));
    QVERIFY(!MemoLines().isEmpty());
    lab->RunBtn->setFocus();
    QTest::keyClick(lab->RunBtn, Qt::Key_Space);
    QVERIFY(ended.wait(60000));
    QCOMPARE(form->focusWidget(), lab->RunBtn);
    QCOMPARE(lab->RunBtn->text(), QStringLiteral("&Run"));
    QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.size(), 3);
    // View, bins, level on the first row, then trials and samples, then Run.
    lab->ViewCmb->setFocus();
    for (QWidget* next : std::initializer_list<QWidget*>{lab->BinsEdt, lab->LevelEdt,
                                                         lab->LabTrialsEdt, lab->LabSamplesEdt,
                                                         lab->RunBtn}) {
      QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
      QCOMPARE(form->focusWidget() == next || next->isAncestorOf(form->focusWidget()), true);
    }
  }

  // Fault 6: a zero fraction reads as the integer; any other fraction is refused where it was
  // typed, with the reason in the status bar and the focus on the box.
  void decimalInputIsReadWholeOrRefusedVisibly() {
    form->PageControl1->setCurrentIndex(3);
    Paste(lab->LabSamplesEdt, QStringLiteral("100000.0"));
    QCOMPARE(lab->LabSamplesEdt->Value(), 100000);
    QVERIFY(!lab->LabSamplesEdt->Problem());
    Paste(lab->LabSamplesEdt, QStringLiteral("100000") + decimal + QStringLiteral("00"));
    QCOMPARE(lab->LabSamplesEdt->Value(), 100000);
    const QStringList before = MemoLines();
    for (const QString& typed : {QStringLiteral("12") + decimal + QStringLiteral("5"),
                                 QStringLiteral("1") + decimal + QStringLiteral("5") + decimal}) {
      Retype(lab->LabSamplesEdt, typed);
      QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
      QVERIFY(!lab->Running());
      QCOMPARE(lab->LabSamplesEdt->text(), typed);
      QVERIFY2(form->StatusBar->currentMessage().startsWith(
                   QStringLiteral("Samples per trial takes a whole number")),
               qPrintable(form->StatusBar->currentMessage()));
      QCOMPARE(form->focusWidget(), lab->LabSamplesEdt);
      QCOMPARE(MemoLines(), before);
    }
    // On the third page as well, and Enter does not turn the text into the minimum.
    form->PageControl1->setCurrentIndex(2);
    auto* trials = Control<TSpinEdit>(form.get(), "TrialsEdt");
    Retype(trials, QStringLiteral("2") + decimal + QStringLiteral("5"));
    QTest::keyClick(trials, Qt::Key_Return);
    QTest::mouseClick(Control<QPushButton>(form.get(), "DigitsBtn"), Qt::LeftButton);
    QCOMPARE(trials->text(), QStringLiteral("2") + decimal + QStringLiteral("5"));
    QVERIFY(form->StatusBar->currentMessage().startsWith(QStringLiteral("Number of trials")));
    QCOMPARE(MemoLines(), before);
    trials->setValue(10);
    // A whole number beyond a limit is brought to it, and the status bar says so.
    Retype(lab->BinsEdt, QStringLiteral("1"));
    form->PageControl1->setCurrentIndex(3);
    Retype(lab->BinsEdt, QStringLiteral("1"));
    QTest::keyClick(lab->BinsEdt, Qt::Key_Tab);
    QCOMPARE(lab->BinsEdt->text(), QStringLiteral("2"));
    QCOMPARE(form->StatusBar->currentMessage(), QStringLiteral("Bins takes 2 to 65") +
                                                    QLocale().groupSeparator() +
                                                    QStringLiteral("536: 1 was brought to 2."));
    Retype(lab->BinsEdt, QStringLiteral("10"));
    Retype(lab->LabSamplesEdt, QStringLiteral("100000"));
  }

  // Fault 12: a range the engine refuses is shown beside its field, its numbers grouped as the
  // locale groups them.
  void refusedRangeCarriesTheLocalesSeparators() {
    form->PageControl1->setCurrentIndex(3);
    lab->ViewCmb->setCurrentIndex(lab->ViewCmb->findText(QStringLiteral("pairs")));
    Retype(lab->BinsEdt, QStringLiteral("5000"));
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    QVERIFY(!lab->Running());
    QCOMPARE(form->StatusBar->currentMessage(), QStringLiteral("Bins: an integer from 2 to 4") +
                                                    QLocale().groupSeparator() +
                                                    QStringLiteral("096 for the pairs view."));
    QCOMPARE(form->focusWidget(), lab->BinsEdt);
    lab->ViewCmb->setCurrentIndex(lab->ViewCmb->findText(QStringLiteral("bins")));
    Retype(lab->BinsEdt, QStringLiteral("10"));
  }

  // Fault 7: Clear results asks first; No keeps them.
  void clearResultsAsksFirst() {
    QTest::mouseClick(Control<QPushButton>(form.get(), "TolvaBtn"), Qt::LeftButton);
    const QString kept = form->Memo1->toPlainText();
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
      QString asked;
      TWhenShown<QMessageBox> answerer([&](QMessageBox* box) {
        asked = box->text();
        box->button(answer)->click();
      });
      form->ClearResultsAct->trigger();
      QVERIFY(answerer.Acted());
      QVERIFY(asked.startsWith(QStringLiteral("Clear all results?")));
      QCOMPARE(form->Memo1->toPlainText(), answer == QMessageBox::No ? kept : QString());
    }
  }

  // Fault 8: the documentation's picture fits the window's width; Esc closes it; F1 opens it.
  void theDocumentationFitsItsPictureAndClosesOnEsc() {
    QVERIFY(ActivateWindow(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    TDocumentationWindow* doc = form->DocumentationWnd;
    QVERIFY(QTest::qWaitForWindowExposed(doc));
    for (const int width : {920, 500}) {
      doc->resize(width, 600);
      QCoreApplication::processEvents();
      int pictures = 0;
      for (QTextBlock block = doc->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
          const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
          if (!format.isValid()) continue;
          ++pictures;
          QVERIFY(format.width() > 0 && format.width() <= doc->viewport()->width());
        }
      QVERIFY(pictures >= 1);
      // At its own size nothing scrolls sideways (narrower, the README's code lines do).
      if (width == 920) QCOMPARE(doc->horizontalScrollBar()->maximum(), 0);
    }
    QTest::keyClick(doc, Qt::Key_Escape);
    QVERIFY(!doc->isVisible());
  }

  // Fault 10: the bar says there was no run yet, counts with separators, and says how a run
  // ended.
  void theProgressBarSaysWhatHappened() {
    TForm1 fresh;
    QCOMPARE(fresh.LabPage->LabProgress->text(), QStringLiteral("No run yet"));
    form->PageControl1->setCurrentIndex(3);
    RunLabByEnter(QStringLiteral("1000"), QStringLiteral("100"));
    QCOMPARE(lab->LabProgress->text(), QStringLiteral("1") + QLocale().groupSeparator() +
                                           QStringLiteral("000 of 1") +
                                           QLocale().groupSeparator() +
                                           QStringLiteral("000 trials done"));
    Retype(lab->LabTrialsEdt, QStringLiteral("1000000"));
    Retype(lab->LabSamplesEdt, QStringLiteral("1000"));
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    QTest::mouseClick(lab->CancelBtn, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QVERIFY2(lab->LabProgress->text().startsWith(QStringLiteral("Cancelled after ")),
             qPrintable(lab->LabProgress->text()));
    QVERIFY(lab->LabProgress->text().endsWith(QStringLiteral(" of 1") +
                                              QLocale().groupSeparator() +
                                              QStringLiteral("000") + QLocale().groupSeparator() +
                                              QStringLiteral("000 trials")));
    // A run that fails says so, and counts nothing.
    lab->Source2Box->FileBtn->click();
    Retype(lab->Source2Box->FileEdt, dir.filePath(QStringLiteral("short.bin")));
    QFile file(dir.filePath(QStringLiteral("short.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40, 'x'));
    file.close();
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QCOMPARE(lab->LabProgress->text(), QStringLiteral("The run failed"));
    QCOMPARE(lab->LabProgress->value(), 0);
    lab->Source2Box->GeneratorBtn->click();
    Retype(lab->LabTrialsEdt, QStringLiteral("100"));
    Retype(lab->LabSamplesEdt, QStringLiteral("100000"));
  }

  // Fault 11: the two sources' rows line up whatever the generators, and nothing below moves
  // when a description takes another number of lines.
  void theSourceRowsLineUpAndNothingJumps() {
    form->PageControl1->setCurrentIndex(3);
    const int runY = lab->RunBtn->mapTo(lab, QPoint()).y();
    for (const char* name : {"randu", "mt19937", "lcg64", "ranlxd2", "platform32"}) {
      Retype(lab->Source1Box->GeneratorCmb->lineEdit(), QString::fromLatin1(name));
      QCoreApplication::processEvents();
      QCOMPARE(lab->RunBtn->mapTo(lab, QPoint()).y(), runY);
      for (const char* control : {"SeedEdt", "FileEdt", "WordCmb", "LowEdt"})
        QCOMPARE(Control<QWidget>(lab->Source1Box, control)->mapTo(lab, QPoint()).y(),
                 Control<QWidget>(lab->Source2Box, control)->mapTo(lab, QPoint()).y());
    }
  }

  // Fault 3: from 1000 x 600 up, the lab page fits its width with every chart shown, and the
  // charts take columns as the width allows.
  void theLabFitsItsWidth() {
    form->PageControl1->setCurrentIndex(3);
    lab->ViewCmb->setFocus();
    QTest::keyClick(lab->ViewCmb, Qt::Key_Home);
    QTest::keyClick(lab->ViewCmb, Qt::Key_Down);  // pairs: both heat maps
    Retype(lab->BinsEdt, QStringLiteral("16"));
    RunLabByEnter(QStringLiteral("10"), QStringLiteral("10000"));
    QVERIFY(lab->LabResidualHeatMap1->isVisible() && lab->LabResidualHeatMap2->isVisible());
    auto* scroller = Control<QScrollArea>(form.get(), "LabPageScroller");
    for (const QSize size : {QSize(1000, 600), QSize(1148, 715), QSize(1600, 1000), QSize(1920, 1080)}) {
      form->resize(size);
      QCoreApplication::processEvents();
      QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
      QVERIFY(lab->width() <= scroller->viewport()->width());
      for (QWidget* control : lab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) continue;
        QVERIFY2(control->geometry().right() < lab->width(), qPrintable(control->objectName()));
      }
    }
    // Wide pages put charts side by side.
    form->MainSplt->setSizes({300, 1600});
    QCoreApplication::processEvents();
    QCOMPARE(lab->LabPValueHistogram->y(), lab->LabPValueDistribution->y());
    form->resize(1148, 715);
    form->MainSplt->setSizes({553, 588});
    lab->ViewCmb->setFocus();
    QTest::keyClick(lab->ViewCmb, Qt::Key_Home);
    Retype(lab->BinsEdt, QStringLiteral("10"));
  }

  // Fault 13: every save dialog starts in the folder last saved to.
  void saveDialogsRememberTheLastFolder() {
    QTest::mouseClick(Control<QPushButton>(form.get(), "TolvaBtn"), Qt::LeftButton);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("results")));
    const QString folder = dir.filePath(QStringLiteral("results"));
    QString startedIn;
    TWhenShown<QFileDialog> first([&](QFileDialog* dialog) {
      startedIn = dialog->directory().absolutePath();
      EnterFileName(dialog, QDir(folder).filePath(QStringLiteral("dice.txt")));
    });
    form->SaveResultsAct->trigger();
    QVERIFY(first.Acted());
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("dice.txt"))));
    QCOMPARE(LastSaveFolder(), folder);
    TPValueHistogram chart;
    chart.SetSources({{"a", {0.5}, 0.5, 0.5}});
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TWhenShown<QMenu> chooser([](QMenu* menu) { ClickMenuEntry(menu, QStringLiteral("Save as PNG…")); });
    TWhenShown<QFileDialog> second([&](QFileDialog* dialog) {
      startedIn = dialog->directory().absolutePath();
      dialog->reject();
    });
    RightClick(chart.viewport(), QPoint(100, 100));
    QVERIFY(second.Acted());
    QCOMPARE(startedIn, folder);
  }

  // The menu bar: File and Help with their entries; About names the version and the licence.
  void theMenuBarHasFileAndHelp() {
    QStringList menus;
    for (QAction* action : form->MainMenu->actions()) menus.append(action->text());
    QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    QStringList entries;
    for (QAction* action : Control<QMenu>(form.get(), "FileMenu")->actions())
      if (!action->isSeparator()) entries.append(action->text());
    QCOMPARE(entries, (QStringList{QStringLiteral("Save results…"), QStringLiteral("Save CSV…"),
                                   QStringLiteral("Save JSON…"), QStringLiteral("Clear results"),
                                   QStringLiteral("Quit")}));
    QCOMPARE(form->DocumentationAct->shortcut(), QKeySequence(Qt::Key_F1));
    QString about;
    TWhenShown<QMessageBox> reader([&](QMessageBox* box) {
      about = box->text();
      box->accept();
    });
    form->AboutAct->trigger();
    QVERIFY(reader.Acted());
    QVERIFY(about.contains(QStringLiteral(RNGCHISQ_VERSION)));
    QVERIFY(about.contains(QStringLiteral("GPL-3.0-or-later")));
    // The lab's last run saves from the menu once there is one.
    TForm1 fresh;
    QVERIFY(!fresh.SaveCsvAct->isEnabled() && !fresh.SaveJsonAct->isEnabled());
  }

  // Shots of the window at the designed size and at full HD, each after a lab run: RANDU by
  // pairs (its heat map beside the Mersenne Twister's) and by triples (it fails), the latter
  // with the splitter moved to give the lab half the width.
  void screenshots() {
    const QString folder = qEnvironmentVariable("RNGCHISQ_SHOTS");
    if (folder.isEmpty()) QSKIP("no RNGCHISQ_SHOTS folder given");
    QVERIFY(QDir().mkpath(folder));
    struct TShot {
      QSize size;
      int view;  // index in the view box: 1 pairs, 2 triples
      const char* bins;
      const char* trials;
      const char* name;
    };
    for (const TShot& shot : {TShot{{1148, 715}, 1, "16", "100", "window-1148x715.png"},
                              TShot{{1920, 1080}, 2, "16", "20", "window-1920x1080.png"}}) {
      NewForm();
      form->resize(shot.size);
      if (shot.size.width() > 1148) form->MainSplt->setSizes({1130, 790});
      form->PageControl1->setCurrentIndex(3);
      lab->ViewCmb->setFocus();
      QTest::keyClick(lab->ViewCmb, Qt::Key_Home);
      for (int i = 0; i < shot.view; ++i) QTest::keyClick(lab->ViewCmb, Qt::Key_Down);
      Retype(lab->BinsEdt, QString::fromLatin1(shot.bins));
      Retype(lab->Source1Box->GeneratorCmb->lineEdit(), QStringLiteral("randu"));
      QTest::keyClick(lab->Source1Box->GeneratorCmb->lineEdit(), Qt::Key_Delete);
      Retype(lab->Source2Box->GeneratorCmb->lineEdit(), QStringLiteral("mt19937"));
      QTest::keyClick(lab->Source2Box->GeneratorCmb->lineEdit(), Qt::Key_Delete);
      RunLabByEnter(QString::fromLatin1(shot.trials), QStringLiteral("100000"));
      if (shot.view == 2)
        QVERIFY(MemoLines().filter(QRegularExpression(QStringLiteral("^randu@1 .* fail$"))).size() == 1);
      lab->RunBtn->setFocus();
      QTest::qWait(100);
      const QPixmap picture = form->grab();
      QCOMPARE(picture.size(), shot.size);
      QVERIFY(picture.save(QDir(folder).filePath(QString::fromLatin1(shot.name)), "PNG"));
    }
  }

  // The lab runs a battery tier, printing what rngchisq-cli battery prints for the same
  // sources; the view's numbers are off meanwhile.
  void theLabRunsTheBattery() {
    form->PageControl1->setCurrentIndex(3);
    Retype(lab->Source1Box->GeneratorCmb->lineEdit(), QStringLiteral("randu"));
    QTest::keyClick(lab->Source1Box->GeneratorCmb->lineEdit(), Qt::Key_Delete);
    Retype(lab->Source2Box->GeneratorCmb->lineEdit(), QStringLiteral("mt19937"));
    QTest::keyClick(lab->Source2Box->GeneratorCmb->lineEdit(), Qt::Key_Delete);
    lab->TestCmb->setFocus();
    QTest::keyClick(lab->TestCmb, Qt::Key_Home);
    QTest::keyClick(lab->TestCmb, Qt::Key_Down);
    QCOMPARE(lab->TestCmb->currentData().toString(), QStringLiteral("quick"));
    for (QWidget* off : std::initializer_list<QWidget*>{lab->ViewCmb, lab->BinsEdt,
                                                       lab->LabTrialsEdt, lab->LabSamplesEdt})
      QVERIFY(!off->isEnabled());
    form->Memo1->clear();
    RunLabByEnter(QStringLiteral("100"), QStringLiteral("100000"));
    QProcess runner;
    runner.start(QStringLiteral(RNGCHISQ_CLI_PATH),
                 {QStringLiteral("battery"), QStringLiteral("--tier"), QStringLiteral("quick"),
                  QStringLiteral("randu@1"), QStringLiteral("mt19937@2")});
    QVERIFY(runner.waitForFinished(120000));
    QStringList expected = QString::fromUtf8(runner.readAllStandardOutput()).split(u'\n');
    if (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
    QCOMPARE(MemoLines(), expected);
    QVERIFY(MemoLines().filter(QRegularExpression(QStringLiteral("randu@1.*fail"))).size() >= 1);
    QCOMPARE(lab->LabProgress->text(), QStringLiteral("The battery is done"));
    QVERIFY(lab->LastBattery().has_value() && !lab->LastRun().has_value());
    QVERIFY(lab->SaveJsonBtn->isEnabled() && form->SaveJsonAct->isEnabled());
    // The table: a row per source and test of the tier, RANDU failing in red.
    const std::vector<TResultRow> rows = BatteryResultRows(*lab->LastBattery());
    QCOMPARE(lab->LabResultsTbl->rowCount(), static_cast<int>(rows.size()));
    QVERIFY(lab->LabResultsTbl->isVisible());
    bool randuFails = false;
    for (int r = 0; r < lab->LabResultsTbl->rowCount(); ++r) {
      const QString verdict = lab->LabResultsTbl->item(r, 3)->text();
      const TResultMark mark = rows[static_cast<size_t>(r)].mark;
      QCOMPARE(lab->LabResultsTbl->item(r, 0)->background().color(),
               TLabResultsTable::MarkColour(mark));
      randuFails |= lab->LabResultsTbl->item(r, 0)->text() == QStringLiteral("randu@1") &&
                    verdict == QStringLiteral("fail");
      if (lab->LabResultsTbl->item(r, 0)->text() == QStringLiteral("mt19937@2"))
        QVERIFY(verdict != QStringLiteral("fail"));
    }
    QVERIFY(randuFails);
    QTest::keyClick(lab->TestCmb, Qt::Key_Home);
    QVERIFY(lab->ViewCmb->isEnabled() && lab->LabTrialsEdt->isEnabled());
  }

  // A view's row: fail as the run judged, suspicious when it passed with a second-level p
  // below the battery's retest threshold, pass otherwise; the table colours each.
  void theResultsTableMarksEachSource() {
    TLabRun run;
    run.params.view = TLabView::Pairs;
    run.params.bins = 16;
    const auto source = [](const char* name, Extended ksP, Extended adP, TVerdict verdict) {
      TLabSourceResult result;
      result.name = name;
      result.ks = TKsResult{0, ksP, 0};
      result.ad = TAdResult{0, adP};
      result.verdict = verdict;
      return result;
    };
    run.sources = {source("a", 0.4L, 0.3L, TVerdict::Pass), source("b", 0.0005L, 0.2L, TVerdict::Pass),
                   source("c", 0.00001L, 0.00002L, TVerdict::Fail)};
    const std::vector<TResultRow> rows = ViewResultRows(run);
    QCOMPARE(rows.size(), 3u);
    QCOMPARE(rows[0].test, std::string("pairs, 16 bins"));
    QCOMPARE(rows[0].pValue, Extended{0.3L});
    QVERIFY(rows[0].mark == TResultMark::Pass);
    QVERIFY(rows[1].mark == TResultMark::Suspicious);
    QVERIFY(rows[2].mark == TResultMark::Fail);
    TLabResultsTable table;
    table.ShowRows(rows);
    QCOMPARE(table.item(1, 3)->text(), QStringLiteral("suspicious"));
    QCOMPARE(table.item(2, 2)->text(), QString::fromStdString(Format("%.6f", {Extended{0.00001L}})));
    for (int r = 0; r < 3; ++r)
      QCOMPARE(table.item(r, 1)->background().color(), TLabResultsTable::MarkColour(rows[r].mark));
    QVERIFY(TLabResultsTable::MarkColour(TResultMark::Pass) != TLabResultsTable::MarkColour(TResultMark::Fail));
  }

  // The lab's texts follow the desktop's font, in points; the design's pages keep their pixels.
  void theLabFollowsTheDesktopsFont() {
    for (QWidget* control : lab->findChildren<QWidget*>()) {
      if (qobject_cast<TChartView*>(control) != nullptr) continue;
      QVERIFY2(control->font().pixelSize() == -1 && control->font().pointSizeF() > 0,
               qPrintable(control->objectName()));
    }
    QCOMPARE(lab->font().family(), QApplication::font().family());
    QCOMPARE(Control<QPushButton>(form.get(), "TolvaBtn")->font().pixelSize(), 14);
  }

  // Every control of the lab says what it is for.
  void theLabsControlsHaveTooltips() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             lab->TestCmb, lab->ViewCmb, lab->BinsEdt, lab->LabTrialsEdt, lab->LabSamplesEdt, lab->LevelEdt,
             lab->RunBtn, lab->CancelBtn, lab->SaveCsvBtn, lab->SaveJsonBtn,
             lab->Source1Box->GeneratorCmb, lab->Source1Box->SeedEdt, lab->Source1Box->FileEdt,
             lab->Source1Box->BrowseBtn, lab->Source1Box->WordCmb})
      QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
  }
};

QTEST_MAIN(TUsabilityTest)
#include "usability_test.moc"
