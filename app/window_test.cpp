// The window, driven through its real controls: offscreen, and under Xvfb in a real X window.

#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/demo_page.h"
#include "app/dice_page.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/project_page.h"
#include "app/spin_edit.h"
#include "app/static_text.h"
#include "platform/format.h"
#include "bigint/tinteger.h"
#include "primes/primes.h"

namespace {

// Closes every modal message box as it appears, keeping its text and icon.
class TBoxCloser : public QObject {
 public:
  // A modal box runs its own event loop and holds up the click that caused it. The timer fires
  // inside that loop and presses OK, so a closer must exist before the click that may bring up a
  // box.
  TBoxCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // A box that was already dismissed may still be listed as a hidden widget; skipping it
        // keeps its text from being recorded twice.
        if (box == nullptr || !box->isVisible()) continue;
        texts.append(box->text());
        icons.append(box->icon());
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer_.start(10);
  }

  QStringList texts;
  QList<QMessageBox::Icon> icons;

 private:
  QTimer timer_;
};

// Records the URLs that the desktop services are asked to open.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // QDesktopServices calls this slot by its name, given as the string "open", so renaming it
  // breaks the test without a compile error.
  void open(const QUrl& url) { urls.append(url); }

 public:
  QList<QUrl> urls;
};

QStringList Lines(const std::vector<std::string>& lines) {
  QStringList result;
  for (const std::string& line : lines) result.append(QString::fromStdString(line));
  return result;
}

// The caption is held by a label inside the button, so the button's own text() is not what the
// user reads.
QString ButtonCaption(QPushButton* button) { return button->findChild<QLabel*>()->text(); }

}  // namespace

class TWindowTest : public QObject {
  Q_OBJECT

 private:
  TForm1* form = nullptr;

  // The memo's lines; every appended line ends with a line break.
  QStringList MemoLines() const {
    // The text "a\nb\n" splits into "a", "b" and an empty string, and that last one is dropped. An
    // empty memo gives one empty string and so no lines. Blank lines inside the text are kept,
    // since they count in the expected positions.
    QStringList lines = form->Memo1->toPlainText().split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // Keyboard focus needs an active window. A QVERIFY that fails in here records the failure but
  // leaves this helper only; the calling test goes on.
  void Activate() {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
  }

  // The selected old text is replaced by the first key. Typing key by key sends each character
  // through validate(), and leaves the focus in the box with the text not yet corrected.
  void TypeInto(TSpinEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

 private slots:
  void initTestCase() {
    // The maths units are built before the window exists.
    QCOMPARE(DigitBase, 100000);
    QCOMPARE(ScratchPoolSize(), 20);
    QCOMPARE(Primes.nbrprimes, 78499);
    // Fixed separators make expected texts such as "1,000" independent of the machine's locale.
    FormatSettings = TFormatSettings{".", ","};
    form = new TForm1;
    InstallMessageBoxes(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    Activate();
  }

  // Qt Test calls this before each test, so typed values and memo lines do not carry over. The
  // selected page is not reset, which is why tests that switch pages go back to page 0 themselves.
  void init() {
    Activate();
    form->Memo1->clear();
    form->TrialsEdt->setValue(10);
    form->SamplesEdt->setValue(10000);
    form->QuantilesEdt->setValue(10);
  }

  void cleanupTestCase() { delete form; }

  void captionsAndPageTitles() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Chi-Squared testing of Random Number Generators."));
    QCOMPARE(form->PageControl1->count(), 3);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("Chi_Squared Test"));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("  Tolva's Chi-Squared Test  "));
    QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("My RNG Chi-Squared Tests  "));
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(ButtonCaption(form->CHSQDemoBtn), QStringLiteral("Chi-Squared 1 Demo"));
    QCOMPARE(ButtonCaption(form->TolvaBtn), QStringLiteral("Calculate Tolva results"));
    QCOMPARE(ButtonCaption(form->DigitsBtn),
             QStringLiteral("Distribution of digits for single digit random numbers"));
    QCOMPARE(ButtonCaption(form->DecilesBtn),
             QStringLiteral("Quantile distribution of values across entire range"));
    QCOMPARE(form->Label3->text(),
             QStringLiteral("Number of trials (Detail displayed for 1st 10 trials)"));
    QCOMPARE(form->Label4->text(), QStringLiteral("Number of samples per trial"));
    QCOMPARE(form->Label2->text(), QStringLiteral("Number of bins for quantile testing"));
    // Looks the widgets up by object name at any depth, so a renamed or unnamed control fails with
    // its name in the message.
    for (const char* name : {"StaticText1", "Panel1", "Memo1", "PageControl1", "TabSheet1",
                             "TabSheet2", "TabSheet3", "Memo2", "CHSQDemoBtn", "Memo3", "Memo4",
                             "DecilesBtn", "DigitsBtn", "TolvaBtn", "QuantilesEdt", "Label2",
                             "TrialsEdt", "Label3", "SamplesEdt", "Label4"})
      QVERIFY2(form->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    QVERIFY(form->Memo1->x() < form->PageControl1->x());
    QVERIFY(form->StaticText1->y() > form->PageControl1->y());
    QCOMPARE(form->Memo2->palette().color(QPalette::Base), QColor(255, 255, 221));
  }

  void spinLimitsAndStartValues() {
    struct TLimits {
      TSpinEdit* edit;
      int min, max, start;
    };
    // A new form is needed because init() has already written values into the shared one, which
    // would hide wrong start values.
    TForm1 fresh;
    for (const TLimits& l : {TLimits{fresh.TrialsEdt, 1, 1000, 10},
                             TLimits{fresh.SamplesEdt, 2, 100000, 10000},
                             TLimits{fresh.QuantilesEdt, 2, 100, 10}}) {
      QCOMPARE(l.edit->minimum(), l.min);
      QCOMPARE(l.edit->maximum(), l.max);
      QCOMPARE(l.edit->Value(), l.start);
    }
    QVERIFY(fresh.Memo1->toPlainText().isEmpty());
  }

  void nonIntegerTextReadsAsMinimum() {
    // The decimal separator is an accepted character, so the text stays; but "2.5" is no integer
    // and reads as the minimum 1, not as a rounded 2 or 3.
    TypeInto(form->TrialsEdt, QStringLiteral("2.5"));
    QCOMPARE(form->TrialsEdt->text(), QStringLiteral("2.5"));
    QCOMPARE(form->TrialsEdt->Value(), 1);
    TypeInto(form->SamplesEdt, QStringLiteral("7x"));  // the x is refused as it is typed
    QCOMPARE(form->SamplesEdt->text(), QStringLiteral("7"));
    // Set through the inner line edit, so the text does not pass through the keyboard; a lone sign
    // reads as the minimum 2.
    form->QuantilesEdt->findChild<QLineEdit*>()->setText(QStringLiteral("-"));
    QCOMPARE(form->QuantilesEdt->Value(), 2);
  }

  void arrowKeysStepByOneWithinTheLimits() {
    form->QuantilesEdt->setValue(99);
    form->QuantilesEdt->setFocus();
    // The first step reaches 100 and the other two change nothing. The single step down then gives
    // 99, which shows that no steps beyond the limit were stored up.
    for (int i = 0; i < 3; ++i) QTest::keyClick(form->QuantilesEdt, Qt::Key_Up);
    QCOMPARE(form->QuantilesEdt->Value(), 100);
    QTest::keyClick(form->QuantilesEdt, Qt::Key_Down);
    QCOMPARE(form->QuantilesEdt->Value(), 99);
  }

  void valueBeyondLimitIsBroughtToTheLimitByAClick() {
    // The trials come second so that their box still has the focus, and with it the uncorrected
    // 5000, when the button is pressed.
    TypeInto(form->SamplesEdt, QStringLiteral("20"));
    TypeInto(form->TrialsEdt, QStringLiteral("5000"));
    QCOMPARE(form->TrialsEdt->Value(), 5000);  // the read itself applies no limit
    TBoxCloser closer;
    // The click takes the focus from the box, which brings 5000 down to 1000 before the handler
    // reads it; the line in the memo shows that 1000 trials were run.
    QTest::mouseClick(form->DigitsBtn, Qt::LeftButton);
    QCOMPARE(form->TrialsEdt->text(), QStringLiteral("1000"));
    QVERIFY(MemoLines().contains(QStringLiteral("Mean values for 1000 trials with 20 samples per trial")));
    QVERIFY(closer.texts.isEmpty());
  }

  void memoFontIsFixedPitch() {
    QVERIFY(QFontInfo(form->Memo1->font()).fixedPitch());
    QVERIFY(form->Memo1->lineWrapMode() == QPlainTextEdit::WidgetWidth);
    QVERIFY(!form->Memo1->isReadOnly());
  }

  void demoAndDiceButtonsAppendTheirBlocks() {
    std::vector<std::string> demo, dice;
    // The expected lines come from the same procedures, called directly with sinks that collect
    // them.
    ChiSquaredDemo([&demo](const std::string& line) { demo.push_back(line); });
    TolvaExample([&dice](const std::string& line) { dice.push_back(line); });
    QTest::mouseClick(form->CHSQDemoBtn, Qt::LeftButton);
    QTest::mouseClick(form->TolvaBtn, Qt::LeftButton);
    // A second click on the first button shows that blocks are appended and that the procedure
    // gives the same lines again.
    QTest::mouseClick(form->CHSQDemoBtn, Qt::LeftButton);
    QCOMPARE(MemoLines(), Lines(demo) + Lines(dice) + Lines(demo));
    QCOMPARE(MemoLines().at(14), QStringLiteral("Chi-squared:    13.0850"));
  }

  void generatorButtonsAppendTheirBlocks() {
    TypeInto(form->TrialsEdt, QStringLiteral("3"));
    TypeInto(form->SamplesEdt, QStringLiteral("1000"));
    TypeInto(form->QuantilesEdt, QStringLiteral("4"));
    QTest::mouseClick(form->DigitsBtn, Qt::LeftButton);
    // Twenty lines for each of the 3 trials and 4 lines of mean values, 64 in all.
    QCOMPARE(MemoLines().size(), 3 * 20 + 4);
    QTest::mouseClick(form->DecilesBtn, Qt::LeftButton);
    const QStringList lines = MemoLines();
    // A quantile trial takes one line per bin and 9 more, so 4 bins give 3 * 13 + 4 = 43 lines
    // after the first 64.
    QCOMPARE(lines.size(), 3 * 20 + 4 + 3 * (4 + 9) + 4);
    // Index 64 is the first line of the second block, a blank one.
    QCOMPARE(lines.at(64), QString());
    QCOMPARE(lines.at(65), QStringLiteral("Trial # 1 (1,000 randon samples}"));
    // Five lines and the 4 bin lines come before this one in the trial; 4 bins leave 3 degrees of
    // freedom.
    QCOMPARE(lines.at(64 + 4 + 5), QStringLiteral("DF=3"));
    // No busy cursor may be left behind once a handler has returned.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void warningAndErrorInsideAHandler() {
    QTest::mouseClick(form->TolvaBtn, Qt::LeftButton);
    // Lines from before the failure, so that the test can tell whether the failed run added or
    // removed any.
    const QStringList before = MemoLines();
    TypeInto(form->SamplesEdt, QStringLiteral("5"));
    TBoxCloser closer;
    QTest::mouseClick(form->DigitsBtn, Qt::LeftButton);
    QCOMPARE(closer.texts.size(), 2);
    // The warning comes first and without an icon, and the run goes on after it; the error that
    // ends the run follows as a critical box.
    QCOMPARE(closer.texts.at(0), QStringLiteral("Pause in CHSONE - bad expected number"));
    QCOMPARE(closer.icons.at(0), QMessageBox::NoIcon);
    QVERIFY2(closer.texts.at(1) == QStringLiteral("Floating point division by zero.") ||
                 closer.texts.at(1) == QStringLiteral("Invalid floating point operation."),
             qPrintable(closer.texts.at(1)));
    QCOMPARE(closer.icons.at(1), QMessageBox::Critical);
    QCOMPARE(MemoLines(), before);
    // The cursor has to be restored on the way out through an exception as well.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTest::mouseClick(form->TolvaBtn, Qt::LeftButton);  // the window is still usable
    QCOMPARE(MemoLines().size(), 2 * before.size());
  }

  void keyboardOrderOfTheThirdPage() {
    form->PageControl1->setCurrentIndex(2);
    form->Memo2->setFocus();
    // The focus may arrive only after pending events are handled, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY(form->Memo2->hasFocus());
    const QList<QWidget*> expected = {form->DecilesBtn, form->DigitsBtn, form->QuantilesEdt,
                                      form->TrialsEdt, form->SamplesEdt};
    for (QWidget* next : expected) {
      // The key goes to whichever widget has the focus now, so each step starts where the last one
      // ended. The first Tab has to leave Memo2 instead of being typed into it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      // In a spin edit the focus may be reported for the inner line edit, whose parent is the
      // expected control.
      QVERIFY2(focus == next || focus->parentWidget() == next, qPrintable(next->objectName()));
    }
    form->PageControl1->setCurrentIndex(0);
  }

  void creditLineOpensTheProjectPage() {
    TUrlCatcher catcher;
    // Handlers are registered per URL scheme, so this one catches the page only while kProjectPage
    // is a file URL; no browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTest::mouseClick(form->StaticText1, Qt::LeftButton);
    // Removed before the checks, because a failing check returns at once and would leave a handler
    // that points to a destroyed local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.at(0), QUrl(QString::fromUtf8(kProjectPage)));
    QVERIFY(form->StaticText1->font().bold() && form->StaticText1->font().underline());
  }

  void editingAHelpTextChangesNothingElse() {
    QTest::mouseClick(form->TolvaBtn, Qt::LeftButton);
    const QStringList before = MemoLines();
    form->Memo4->setFocus();
    QTest::keyClicks(form->Memo4, QStringLiteral("note"));
    QVERIFY(form->Memo4->toPlainText().contains(QStringLiteral("note")));
    QCOMPARE(MemoLines(), before);
  }

  void screenshot() {
    const QString path = qEnvironmentVariable("RNGCHISQ_SCREENSHOT");
    // QSKIP leaves the test here, so a picture is taken only on request.
    if (path.isEmpty()) QSKIP("no RNGCHISQ_SCREENSHOT path given");
    QTest::mouseClick(form->TolvaBtn, Qt::LeftButton);
    form->PageControl1->setCurrentIndex(2);
    const QPixmap shot = form->grab();
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(shot.save(path, "PNG"));
    // Reading the file back shows that it holds a picture Qt can decode.
    QVERIFY(!QImage(path).isNull());
  }
};

// Supplies main() with a QApplication and runs the private slots. The classes with Q_OBJECT are
// declared in this source file, so the moc output has to be included after them.
QTEST_MAIN(TWindowTest)
#include "window_test.moc"
