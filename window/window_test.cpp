// The window, driven through its real controls: offscreen, and under Xvfb in a real X window.

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "bigint/tinteger.h"
#include "charts/modal_testing.h"
#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "platform/format.h"
#include "primes/primes.h"
#include "procedures/demo.h"
#include "procedures/dice.h"
#include "stats/ks_distance.h"
#include "window/charts_window.h"
#include "window/documentation_window.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/spin_edit.h"
#include "window/static_text.h"

namespace {

// The probabilities of the first ten trials' result lines of one generator.
QList<double> PrintedProbabilities(const QStringList& lines, const QString& resultStart) {
  // Takes everything after the first "Probability" of each matching line. Text that is no number
  // converts to 0.0, so a changed line format shows as zeros in the list, not as a shorter list.
  QList<double> probabilities;
  for (const QString& line : lines) {
    // A line counts only if it begins with the result text, and matches after the tenth are
    // skipped, as the memo gives detail for ten trials at most.
    if (!line.startsWith(resultStart) || probabilities.size() == 10) continue;
    probabilities.append(line.section(QStringLiteral("Probability"), 1).trimmed().toDouble());
  }
  return probabilities;
}

// Returns the first series of that name, or null if no series has the name or if that series is
// not a line. Callers check for null before use.
QLineSeries* LineNamed(QChart* chart, const QString& name) {
  for (QAbstractSeries* series : chart->series())
    if (series->name() == name) return qobject_cast<QLineSeries*>(series);
  return nullptr;
}

// Turns the output collected straight from a procedure into the type MemoLines returns, so that
// whole blocks can be compared at once.
QStringList Lines(const std::vector<std::string>& lines) {
  QStringList result;
  for (const std::string& line : lines) result.append(QString::fromStdString(line));
  return result;
}

// A control of the window by its object name, wherever its page holds it.
template <class T>
T* Control(const QObject* window, const char* name) {
  T* control = window->findChild<T*>(QString::fromLatin1(name));
  // qFatal ends the whole run, so a renamed control stops the tests at once with its name, and
  // callers can use the result without a null check.
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

// The caption is the text of a label inside the button, not the button's own text. The button must
// hold such a label, since the result of the search is used directly.
QString ButtonCaption(QPushButton* button) { return button->findChild<QLabel*>()->text(); }

}  // namespace

// Runs the tests against one form that they all share. Qt Test calls the private slots without
// parameters in the order they are declared, with initTestCase first, init before each test and
// cleanupTestCase last. Tests that change the page or the window's size set them back at their
// end, because init resets only the memo and the three number boxes.
class TWindowTest : public QObject {
  Q_OBJECT

 private:
  // Made in initTestCase and deleted in cleanupTestCase. The control pointers below point into
  // this form and are of no use once it is gone.
  TForm1* form = nullptr;
  QTemporaryDir configDir;
  // The design's controls, found by their object names wherever the pages hold them.
  QPlainTextEdit* Memo2 = nullptr;
  QPlainTextEdit* Memo4 = nullptr;
  QPushButton* CHSQDemoBtn = nullptr;
  QPushButton* TolvaBtn = nullptr;
  QPushButton* DigitsBtn = nullptr;
  QPushButton* DecilesBtn = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  TSpinEdit* TrialsEdt = nullptr;
  TSpinEdit* SamplesEdt = nullptr;
  TSpinEdit* QuantilesEdt = nullptr;

  // The memo's lines; every appended line ends with a line break.
  QStringList MemoLines() const {
    // Splitting an empty text gives one empty string, so last() has something to look at and an
    // empty memo yields an empty list. Only one empty entry is dropped at the end, so blank lines
    // within the output still count.
    QStringList lines = form->Memo1->toPlainText().split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  void Activate() {
    // Key events and hasFocus() depend on an active window, so this runs before each test. When
    // the check fails inside init, Qt Test does not run the test that follows.
    QVERIFY(ActivateWindow(form));
  }

  // Selecting the old text first makes the keys replace it. The text goes in as key strokes, not
  // through setValue, so a number beyond the limits can stand in the box until the focus leaves it
  // or a button is clicked.
  void TypeInto(TSpinEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

 private slots:
  void initTestCase() {
    // The window's settings (its size, the splitter, the last folder) of this run alone.
    QVERIFY(configDir.isValid());
    // Only QSettings objects made after this call take the new path, so it has to come before the
    // form is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir.path());
    // The maths units are built before the window exists.
    QCOMPARE(DigitBase, 100000);
    QCOMPARE(ScratchPoolSize(), 20);
    QCOMPARE(Primes.nbrprimes, 78499);
    // The expected texts below are written with a full stop for decimals and a comma for
    // thousands, as in 13.0850 and 1,000, so the separators are fixed here before anything is
    // printed.
    FormatSettings = TFormatSettings{".", ","};
    form = new TForm1;
    // The lookups run once, before the first test, so a missing control ends the run here and not
    // halfway through.
    Memo2 = Control<QPlainTextEdit>(form, "Memo2");
    Memo4 = Control<QPlainTextEdit>(form, "Memo4");
    CHSQDemoBtn = Control<QPushButton>(form, "CHSQDemoBtn");
    TolvaBtn = Control<QPushButton>(form, "TolvaBtn");
    DigitsBtn = Control<QPushButton>(form, "DigitsBtn");
    DecilesBtn = Control<QPushButton>(form, "DecilesBtn");
    Label2 = Control<QLabel>(form, "Label2");
    Label3 = Control<QLabel>(form, "Label3");
    Label4 = Control<QLabel>(form, "Label4");
    TrialsEdt = Control<TSpinEdit>(form, "TrialsEdt");
    SamplesEdt = Control<TSpinEdit>(form, "SamplesEdt");
    QuantilesEdt = Control<TSpinEdit>(form, "QuantilesEdt");
    InstallMessageBoxes(form);
    form->show();
    // A window that is not yet on the screen cannot reliably become the active one, so the
    // exposure is awaited before Activate.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    Activate();
  }

  // Each test starts with an empty memo and with the values a new form shows in its boxes: 10
  // trials, 10000 samples and 10 bins. Tests that count memo lines rely on this.
  void init() {
    Activate();
    form->Memo1->clear();
    TrialsEdt->setValue(10);
    SamplesEdt->setValue(10000);
    QuantilesEdt->setValue(10);
  }

  void cleanupTestCase() { delete form; }

  void captionsAndPageTitles() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Chi-Squared testing of Random Number Generators."));
    // The blanks at the ends of the tab titles below are part of the compared text.
    QCOMPARE(form->PageControl1->count(), 4);  // the three of the design, then the lab
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("Chi_Squared Test"));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("  Tolva's Chi-Squared Test  "));
    QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("My RNG Chi-Squared Tests  "));
    QCOMPARE(form->PageControl1->tabText(3), QStringLiteral("Lab"));
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(ButtonCaption(CHSQDemoBtn), QStringLiteral("Chi-Squared 1 Demo"));
    QCOMPARE(ButtonCaption(TolvaBtn), QStringLiteral("Calculate Tolva results"));
    QCOMPARE(ButtonCaption(DigitsBtn),
             QStringLiteral("Distribution of digits for single digit random numbers"));
    QCOMPARE(ButtonCaption(DecilesBtn),
             QStringLiteral("Quantile distribution of values across entire range"));
    QCOMPARE(Label3->text(),
             QStringLiteral("Number of trials (Detail displayed for 1st 10 trials)"));
    QCOMPARE(Label4->text(), QStringLiteral("Number of samples per trial"));
    QCOMPARE(Label2->text(), QStringLiteral("Number of bins for quantile testing"));
    // Finding these names here also guards the lookups by name in the other tests, which end the
    // run if a control is renamed.
    for (const char* name : {"StaticText1", "Panel1", "Memo1", "PageControl1", "TabSheet1",
                             "TabSheet2", "TabSheet3", "Memo2", "CHSQDemoBtn", "Memo3", "Memo4",
                             "DecilesBtn", "DigitsBtn", "TolvaBtn", "QuantilesEdt", "Label2",
                             "TrialsEdt", "Label3", "SamplesEdt", "Label4"})
      QVERIFY2(form->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    // The two controls may have different parents, so both corners are converted to the form's
    // coordinates before they are compared.
    QVERIFY(form->Memo1->mapTo(form, QPoint()).x() < form->PageControl1->mapTo(form, QPoint()).x());
    QVERIFY(form->StaticText1->y() > form->PageControl1->y());
    QCOMPARE(Memo2->palette().color(QPalette::Base), QColor(255, 255, 221));
  }

  void spinLimitsAndStartValues() {
    struct TLimits {
      TSpinEdit* edit;
      int min, max, start;
    };
    // A second form is needed for the start values, since init has already set the boxes of the
    // shared one. It is never shown and goes away at the end of the test.
    TForm1 fresh;
    for (const TLimits& l : {TLimits{Control<TSpinEdit>(&fresh, "TrialsEdt"), 1, 1000, 10},
                             TLimits{Control<TSpinEdit>(&fresh, "SamplesEdt"), 2, 100000, 10000},
                             TLimits{Control<TSpinEdit>(&fresh, "QuantilesEdt"), 2, 100, 10}}) {
      QCOMPARE(l.edit->minimum(), l.min);
      QCOMPARE(l.edit->maximum(), l.max);
      QCOMPARE(l.edit->Value(), l.start);
    }
    QVERIFY(fresh.Memo1->toPlainText().isEmpty());
  }

  void arrowKeysStepByOneWithinTheLimits() {
    QuantilesEdt->setValue(99);
    QuantilesEdt->setFocus();
    // From 99 the first press reaches 100 and the other two have no effect. One press down then
    // gives 99, which shows that presses beyond the limit are not stored up.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QuantilesEdt, Qt::Key_Up);
    QCOMPARE(QuantilesEdt->Value(), 100);
    QTest::keyClick(QuantilesEdt, Qt::Key_Down);
    QCOMPARE(QuantilesEdt->Value(), 99);
  }

  // The box holds 5000 although its maximum is 1000. The click on the button brings the text to
  // 1000 before the run reads it, so the memo speaks of 1000 trials.
  void valueBeyondLimitIsBroughtToTheLimitByAClick() {
    TypeInto(SamplesEdt, QStringLiteral("20"));
    TypeInto(TrialsEdt, QStringLiteral("5000"));
    QCOMPARE(TrialsEdt->Value(), 5000);  // the read itself applies no limit
    // The closer has to exist before the click, because a modal box would hold up the click until
    // something closes it. Here it also proves that no box came up.
    TBoxCloser closer;
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    QCOMPARE(TrialsEdt->text(), QStringLiteral("1000"));
    QVERIFY(MemoLines().contains(QStringLiteral("Mean values for 1000 trials with 20 samples per trial")));
    QVERIFY(closer.texts.isEmpty());
  }

  void memoFontIsFixedPitch() {
    QVERIFY(QFontInfo(form->Memo1->font()).fixedPitch());
    // The results keep their columns: no line wraps, long ones scroll sideways.
    QVERIFY(form->Memo1->lineWrapMode() == QPlainTextEdit::NoWrap);
    // The user may type notes between the results; the undo test below depends on this.
    QVERIFY(!form->Memo1->isReadOnly());
  }

  void demoAndDiceButtonsAppendTheirBlocks() {
    std::vector<std::string> demo, dice;
    // The expected lines come from calling the same procedures directly, with a function that
    // collects each line in place of the memo.
    ChiSquaredDemo([&demo](const std::string& line) { demo.push_back(line); });
    TolvaExample([&dice](const std::string& line) { dice.push_back(line); });
    QTest::mouseClick(CHSQDemoBtn, Qt::LeftButton);
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    QTest::mouseClick(CHSQDemoBtn, Qt::LeftButton);
    // The third click repeats the first, so this checks both that a run appends after the old
    // lines and that the demo prints the same block each time.
    QCOMPARE(MemoLines(), Lines(demo) + Lines(dice) + Lines(demo));
    // The comparison above would still hold if the procedure itself began to print something else,
    // so one printed value is fixed here.
    QCOMPARE(MemoLines().at(14), QStringLiteral("Chi-squared:    13.0850"));
  }

  void generatorButtonsAppendTheirBlocks() {
    TypeInto(TrialsEdt, QStringLiteral("3"));
    TypeInto(SamplesEdt, QStringLiteral("1000"));
    TypeInto(QuantilesEdt, QStringLiteral("4"));
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    // Each of the 3 trials prints 20 lines and the means take 4 more, which makes 64.
    QCOMPARE(MemoLines().size(), 3 * 20 + 4);
    QTest::mouseClick(DecilesBtn, Qt::LeftButton);
    const QStringList lines = MemoLines();
    // A quantile trial prints one line for each of the 4 bins and 9 others, so the second block
    // has 3 * 13 + 4 = 43 lines and the memo 107 in all. The second block therefore starts at
    // index 64.
    QCOMPARE(lines.size(), 3 * 20 + 4 + 3 * (4 + 9) + 4);
    QCOMPARE(lines.at(64), QString());
    QCOMPARE(lines.at(65), QStringLiteral("Trial # 1 (1,000 randon samples}"));
    // Within the first quantile trial this line follows the 4 bins and 5 other lines, at index 73.
    // The degrees of freedom are one less than the bins: 4 - 1 = 3.
    QCOMPARE(lines.at(64 + 4 + 5), QStringLiteral("DF=3"));
    // An override cursor applies to the whole application, so none may be left once a run is over.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // With only 5 samples a digit run fails: first a plain box without an icon gives the warning,
  // then a critical one gives the error. The run must leave no lines behind and no override
  // cursor.
  void warningAndErrorInsideAHandler() {
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    const QStringList before = MemoLines();
    TypeInto(SamplesEdt, QStringLiteral("5"));
    TBoxCloser closer;
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    QCOMPARE(closer.texts.size(), 2);
    QCOMPARE(closer.texts.at(0), QStringLiteral("Pause in CHSONE - bad expected number"));
    QCOMPARE(closer.icons.at(0), QMessageBox::NoIcon);
    // Either text is right. In floating point a nonzero number divided by zero is a division by
    // zero, while zero divided by zero is an invalid operation.
    QVERIFY2(closer.texts.at(1) == QStringLiteral("Floating point division by zero.") ||
                 closer.texts.at(1) == QStringLiteral("Invalid floating point operation."),
             qPrintable(closer.texts.at(1)));
    QCOMPARE(closer.icons.at(1), QMessageBox::Critical);
    QCOMPARE(MemoLines(), before);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);  // the window is still usable
    // The dice block has the same number of lines each time, so a second run after the error
    // exactly doubles the count.
    QCOMPARE(MemoLines().size(), 2 * before.size());
  }

  void keyboardOrderOfTheThirdPage() {
    form->PageControl1->setCurrentIndex(2);
    Memo2->setFocus();
    // The focus may arrive only after some events have been handled, so this check is repeated
    // until it holds or times out.
    QTRY_VERIFY(Memo2->hasFocus());
    const QList<QWidget*> expected = {DecilesBtn, DigitsBtn, QuantilesEdt,
                                      TrialsEdt, SamplesEdt};
    for (QWidget* next : expected) {
      // The key goes to whichever widget has the focus now, so the loop follows the real chain and
      // one wrong step fails at once.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      // The focus may rest on a child inside the expected control, so a match with the parent
      // counts as well.
      QVERIFY2(focus == next || focus->parentWidget() == next, qPrintable(next->objectName()));
    }
    form->PageControl1->setCurrentIndex(0);
  }

  void creditLineShowsTheDocumentation() {
    QVERIFY(!form->DocumentationWnd->isVisible());
    QTest::mouseClick(form->StaticText1, Qt::LeftButton);
    QVERIFY(form->DocumentationWnd->isVisible());
    // The README as Markdown renders it, headings and all, from the program's resources.
    QFile readme(QStringLiteral(RNGCHISQ_SOURCE_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // The expected text is made by rendering the README of the source tree in the same way, so an
    // outdated copy in the program's resources fails the comparison.
    QTextDocument rendered;
    rendered.setMarkdown(QString::fromUtf8(readme.readAll()));
    QCOMPARE(form->DocumentationWnd->toPlainText(), rendered.toPlainText());
    QVERIFY(!form->DocumentationWnd->toPlainText().contains(QStringLiteral("## ")));
    // Plain text does not show whether a line is a heading, so the block formats are searched for
    // at least one heading level above 0.
    bool hasHeading = false;
    for (QTextBlock block = form->DocumentationWnd->document()->begin(); block.isValid();
         block = block.next())
      hasHeading = hasHeading || block.blockFormat().headingLevel() > 0;
    QVERIFY(hasHeading);
    // The README's picture of the lab page is there too.
    const QVariant picture = form->DocumentationWnd->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("docs/screenshot-lab.png")));
    // The resource may come back as a ready image or as the bytes of the file. In the second case
    // the first conversion gives a null image and the bytes are decoded instead.
    QImage image = picture.value<QImage>();
    if (image.isNull()) image.loadFromData(picture.toByteArray());
    QVERIFY(!image.isNull());
    form->DocumentationWnd->close();
    QVERIFY(form->StaticText1->font().bold() && form->StaticText1->font().underline());
  }

  // The help texts are read, not written: typing into one changes nothing.
  void helpTextsCannotBeEdited() {
    // The memo gets some lines first, so that the last check can also show that the typed keys did
    // not end up among the results.
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    const QStringList before = MemoLines();
    for (QPlainTextEdit* help : {Memo2, Memo4, Control<QPlainTextEdit>(form, "Memo3"),
                                 Control<QPlainTextEdit>(form, "LabHelpMemo")}) {
      const QString text = help->toPlainText();
      help->setFocus();
      QTest::keyClicks(help, QStringLiteral("note"));
      QTest::keyClick(help, Qt::Key_Backspace);
      QCOMPARE(help->toPlainText(), text);
      QVERIFY(help->isReadOnly());
    }
    QCOMPARE(MemoLines(), before);
  }

  void integerBeyondTheIntRangeIsBroughtToTheLimit() {
    form->PageControl1->setCurrentIndex(2);
    // The field read is what Value() gives while the focus is still in the box, and limited is the
    // text once the focus has left it.
    struct TCase {
      TSpinEdit* edit;
      const char* typed;
      int read;
      const char* limited;
    };
    // A number beyond the int range reads as the nearest int: 2147483648 is one too many and gives
    // INT_MAX, -99999999999 gives INT_MIN. Leaving the box then applies the box's own limits, so
    // these become 1000 and 2. The last case is exactly INT_MAX and has a plus sign, which is
    // accepted.
    for (const TCase& c : {TCase{TrialsEdt, "2147483648", INT_MAX, "1000"},
                           TCase{SamplesEdt, "3000000000", INT_MAX, "100000"},
                           TCase{TrialsEdt, "99999999999999999999", INT_MAX, "1000"},
                           TCase{QuantilesEdt, "-99999999999", INT_MIN, "2"},
                           TCase{QuantilesEdt, "+2147483647", INT_MAX, "100"}}) {
      TypeInto(c.edit, QString::fromLatin1(c.typed));
      QCOMPARE(c.edit->Value(), c.read);
      QTest::keyClick(c.edit, Qt::Key_Tab);  // the focus leaves the box
      QVERIFY(!c.edit->hasFocus());
      QCOMPARE(c.edit->text(), QString::fromLatin1(c.limited));
    }
    TypeInto(SamplesEdt, QStringLiteral("20"));
    TypeInto(TrialsEdt, QStringLiteral("3000000000"));
    // A click on a button must bring the number to its limit just as Tab does, before the run
    // reads it.
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    QVERIFY(MemoLines().contains(QStringLiteral("Mean values for 1000 trials with 20 samples per trial")));
    form->PageControl1->setCurrentIndex(0);
  }

  void pastedNumberDropsBlanksAndGroupSeparators() {
    form->PageControl1->setCurrentIndex(2);
    // Pastes through the clipboard and the keyboard shortcut over the selected old text, so the
    // box's own handling of pasted text is what gets tested.
    const auto paste = [](TSpinEdit* edit, const QString& text) {
      QGuiApplication::clipboard()->setText(text);
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    for (const char* pasted : {" 5000 ", "5000\t", "5000\n", "5,000", "\t5,000\r\n"}) {
      // Starting from 10000 each time makes sure that the 5000 comes from this paste and not from
      // the case before.
      SamplesEdt->setValue(10000);
      paste(SamplesEdt, QString::fromLatin1(pasted));
      QCOMPARE(SamplesEdt->text(), QStringLiteral("5000"));
      QCOMPARE(SamplesEdt->Value(), 5000);
    }
    // The separator is the locale's: a German box groups with a full stop.
    SamplesEdt->setLocale(QLocale(QLocale::German, QLocale::Germany));
    paste(SamplesEdt, QStringLiteral("7.500"));
    QCOMPARE(SamplesEdt->Value(), 7500);
    // Back to the default locale, since the last paste of this test again uses a comma as the
    // group separator.
    SamplesEdt->setLocale(QLocale());
    // Other text is still refused, and typed blanks go nowhere.
    paste(SamplesEdt, QStringLiteral("50 x"));
    // The text is refused as a whole: the box keeps 7500 and does not take the leading 50.
    QCOMPARE(SamplesEdt->text(), QStringLiteral("7500"));
    TypeInto(SamplesEdt, QStringLiteral("1 000"));
    QCOMPARE(SamplesEdt->text(), QStringLiteral("1000"));
    // A run reads the pasted number.
    TypeInto(TrialsEdt, QStringLiteral("2"));
    paste(SamplesEdt, QStringLiteral("1,000 "));
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    // The box holds 1000 without a separator; the comma in this line comes from the memo's own
    // number format.
    QVERIFY(MemoLines().contains(QStringLiteral("Mean values for 2 trials with 1,000 samples per trial")));
    form->PageControl1->setCurrentIndex(0);
  }

  void programOutputCannotBeUndone() {
    // Ten undo steps are more than the typing in this test needs, so any program output that could
    // be undone would be lost.
    const auto undoAll = [this] {
      form->Memo1->setFocus();
      for (int i = 0; i < 10; ++i) QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    };
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    const QString dice = form->Memo1->toPlainText();
    QVERIFY(!dice.isEmpty());
    undoAll();
    QCOMPARE(form->Memo1->toPlainText(), dice);
    // The user's own typing is undone, down to the program's lines and no further.
    form->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->Memo1, QStringLiteral("my note"));
    QCOMPARE(form->Memo1->toPlainText(), dice + QStringLiteral("my note"));
    undoAll();
    QCOMPARE(form->Memo1->toPlainText(), dice);
    // Lines of a later run stay too, after the note typed before them.
    QTest::keyClicks(form->Memo1, QStringLiteral("note"));
    // The typed note leaves the cursor on an unfinished line. The run must first end that line,
    // which is why the text continues with "note" and a line break.
    QTest::mouseClick(CHSQDemoBtn, Qt::LeftButton);
    const QString withDemo = form->Memo1->toPlainText();
    QVERIFY(withDemo.startsWith(dice + QStringLiteral("note\n")));
    undoAll();
    // After a later run the earlier note is fixed too. Undoing it would have to reach back past
    // the program's lines.
    QCOMPARE(form->Memo1->toPlainText(), withDemo);
    // Undo must still be switched on, so that what the user types next can be taken back.
    QVERIFY(form->Memo1->document()->isUndoRedoEnabled());
  }

  void noControlIsOutOfReach() {
    for (const QSize size : {QSize(1000, 600), QSize(800, 500)}) {
      form->resize(size);
      QCoreApplication::processEvents();
      // A layout that needs more room would keep the window larger than asked, so this shows that
      // the window really shrinks to 800 by 500.
      QCOMPARE(form->size(), size);
      for (int index = 0; index < form->PageControl1->count(); ++index) {
        form->PageControl1->setCurrentIndex(index);
        QCoreApplication::processEvents();
        // Each tab holds a scroll area, and the page with the controls is the widget inside it.
        auto* scroller = qobject_cast<QScrollArea*>(form->PageControl1->widget(index));
        QVERIFY(scroller != nullptr);
        for (QWidget* control :
             scroller->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          // Within the page, which scrolls through whole; in full view once scrolled to,
          // unless larger than the view. Controls a page hides (the charts a run has no use
          // for) are out of the question.
          if (control->isHidden()) continue;
          QWidget* page = scroller->widget();
          QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
          const QSize view = scroller->viewport()->size();
          // The scroll range must be exactly what the page has beyond the view, or 0 if it fits. A
          // page 588 wide in a view 560 wide gives a range of 28.
          QCOMPARE(scroller->horizontalScrollBar()->maximum(), std::max(0, page->width() - view.width()));
          QCOMPARE(scroller->verticalScrollBar()->maximum(), std::max(0, page->height() - view.height()));
          // A control larger than the view cannot be in full view at any scroll position.
          if (control->width() > view.width() || control->height() > view.height()) continue;
          // Scrolled as far as its far edges need, it is in full view.
          scroller->horizontalScrollBar()->setValue(control->geometry().right() + 1 - view.width());
          scroller->verticalScrollBar()->setValue(control->geometry().bottom() + 1 - view.height());
          QCoreApplication::processEvents();
          // In full view: inside the scroller's view (a chart's own view covers its whole
          // widget, so the widget's unobscured region says nothing).
          const QRect inView(control->mapTo(scroller->viewport(), QPoint()), control->size());
          QVERIFY2(scroller->viewport()->rect().contains(inView), qPrintable(control->objectName()));
        }
      }
      // Tabbing through the third page brings each control into full view.
      form->PageControl1->setCurrentIndex(2);
      Memo2->setFocus();
      QTRY_VERIFY(Memo2->hasFocus());
      // The casts give the list one element type; without them the compiler could not deduce it
      // from buttons and number boxes together.
      for (QWidget* next : {static_cast<QWidget*>(DecilesBtn), static_cast<QWidget*>(DigitsBtn),
                            static_cast<QWidget*>(QuantilesEdt), static_cast<QWidget*>(TrialsEdt),
                            static_cast<QWidget*>(SamplesEdt)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The visible region is cut off by the scroll area, so it equals the whole control only if
        // moving the focus has scrolled the page far enough.
        QVERIFY2(next->visibleRegion().boundingRect() == next->rect(),
                 qPrintable(next->objectName()));
      }
    }
    form->PageControl1->setCurrentIndex(0);
    // The next test starts by checking for this size.
    form->resize(1148, 715);
    QCoreApplication::processEvents();
  }

  void memoGainsTheWidthOfAWiderWindow() {
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), QSize(1148, 715));
    // The pages as designed, or as wide as their four captions need.
    const int pagesWidth = std::max(588, form->PageControl1->minimumWidth());
    QCOMPARE(form->PageControl1->width(), pagesWidth);
    const int memoWidth = form->Memo1->width();
    // Memo, handle and pages fill the splitter with nothing left over.
    QCOMPARE(memoWidth + form->MainSplt->handleWidth() + pagesWidth, form->MainSplt->width());
    // What the pages need beyond 588 is taken from the memo's 553. With pages 600 wide, for
    // example, the memo must still have at least 541.
    QVERIFY(memoWidth >= 553 - (pagesWidth - 588));
    form->resize(1548, 715);
    QCoreApplication::processEvents();
    QCOMPARE(form->PageControl1->width(), pagesWidth);
    // The window grew by 1548 - 1148 = 400, and all of it goes to the memo.
    QCOMPARE(form->Memo1->width(), memoWidth + 400);
    form->resize(1148, 715);
    QCoreApplication::processEvents();
    QCOMPARE(form->Memo1->width(), memoWidth);
  }

  // Opens the memo's context menu as a right click does and clicks the entry of that text.
  void ChooseFromMemoMenu(const QString& entry) {
    // The chooser waits for the menu and has to be set up before the right click that opens it.
    // This helper stands among the slots, but Qt Test does not run it as a test because it takes a
    // parameter.
    TWhenShown<QMenu> chooser([&entry](QMenu* menu) { ClickMenuEntry(menu, entry); });
    RightClick(form->Memo1->viewport(), QPoint(30, 30));
    QVERIFY(chooser.Acted());
  }

  void memoMenuSavesTheResults() {
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dice results.txt"));
    // The file dialog opens as a result of the menu choice, so the helper that fills it in must be
    // waiting before the menu is opened.
    TWhenShown<QFileDialog> namer([&path](QFileDialog* dialog) { EnterFileName(dialog, path); });
    ChooseFromMemoMenu(QStringLiteral("Save results…"));
    QVERIFY(namer.Acted());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is read without translating line ends, so each line, the last one included, must
    // end in a plain line feed.
    QCOMPARE(QString::fromUtf8(saved.readAll()), MemoLines().join(u'\n') + u'\n');

    // A file that cannot be written is said so in the error box.
    const QString nowhere = dir.filePath(QStringLiteral("missing/results.txt"));
    TWhenShown<QFileDialog> misnamer(
        [&nowhere](QFileDialog* dialog) { EnterFileName(dialog, nowhere); });
    TBoxCloser closer;
    ChooseFromMemoMenu(QStringLiteral("Save results…"));
    QVERIFY(misnamer.Acted());
    QTRY_COMPARE(closer.texts.size(), 1);
    // Only the start is compared, which leaves room for a reason after the path.
    QVERIFY2(closer.texts.at(0).startsWith(QStringLiteral("Could not save the results to ") + nowhere),
             qPrintable(closer.texts.at(0)));
    QCOMPARE(closer.icons.at(0), QMessageBox::Critical);
  }

  void memoMenuClearsTheResults() {
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    QVERIFY(!MemoLines().isEmpty());
    // Clearing asks first; the results go only after Yes.
    TWhenShown<QMessageBox> agree([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    ChooseFromMemoMenu(QStringLiteral("Clear results"));
    QVERIFY(agree.Acted());
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QTest::mouseClick(CHSQDemoBtn, Qt::LeftButton);
    std::vector<std::string> demo;
    ChiSquaredDemo([&demo](const std::string& line) { demo.push_back(line); });
    // The new block must begin on the first line, with no empty line left over from the cleared
    // text.
    QCOMPARE(MemoLines(), Lines(demo));
  }

  void digitAndQuantileRunsFeedTheCharts() {
    form->PageControl1->setCurrentIndex(2);
    TypeInto(TrialsEdt, QStringLiteral("10"));
    TypeInto(SamplesEdt, QStringLiteral("1000"));
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    TChartsWindow* charts = form->ChartsWnd;
    QVERIFY(charts->isVisible());
    QVERIFY(charts->windowTitle().contains(QStringLiteral("digits, 10 trials")));
    const QStringList lines = MemoLines();
    // The field barSet is the place of the generator's bars in the histogram: 0 for 32 bit, 1 for
    // 64 bit.
    struct TSide {
      QString name, resultStart;
      int barSet;
    };
    for (const TSide& side : {TSide{QStringLiteral("32 bit"), QStringLiteral("32 bit Chi-squared:"), 0},
                              TSide{QStringLiteral("64 bit"), QStringLiteral("64 bit Chi-Squared"), 1}}) {
      QList<double> printed = PrintedProbabilities(lines, side.resultStart);
      QCOMPARE(printed.size(), 10);
      // The distribution rises from left to right, so its steps are in ascending order while the
      // memo lists the trials as they ran.
      std::sort(printed.begin(), printed.end());
      // The distribution steps at each trial's probability, as printed to four decimals.
      QLineSeries* steps = LineNamed(charts->PValueDistribution->chart(), side.name);
      QVERIFY(steps != nullptr);
      // Each of the 10 steps has two points, its foot and its head, and there is one more point at
      // each end: 22 in all. Step i lies at points 2i + 1 and 2i + 2, so the first is at 1 and 2
      // and the last at 19 and 20.
      QCOMPARE(steps->count(), 2 * 10 + 2);
      std::vector<double> charted;
      for (int i = 0; i < 10; ++i) {
        QCOMPARE(steps->at(2 * i + 1).x(), steps->at(2 * i + 2).x());
        charted.push_back(steps->at(2 * i + 1).x());
        // The memo shows four decimals, so a printed value may be off by half of the last one,
        // 0.00005. The 1e-12 allows for binary rounding at that border.
        QVERIFY2(std::abs(charted.back() - printed.at(i)) <= 0.00005 + 1e-12,
                 qPrintable(side.name));
      }
      // The histogram counts those probabilities.
      auto* bars = qobject_cast<QBarSeries*>(charts->PValueHistogram->chart()->series().at(0));
      QVERIFY(bars != nullptr);
      const QBarSet* set = bars->barSets().at(side.barSet);
      QCOMPARE(set->label(), side.name);
      // The bins are counted from the charted values, because a value rounded to four decimals
      // could fall on the other side of a bin's edge.
      const std::vector<int> counts = PValueBinCounts(charted);
      for (int k = 0; k < kPValueBins; ++k) QCOMPARE(set->at(k), static_cast<qreal>(counts[k]));
      // The distance is marked at its probability, as long as the printed values give it.
      const TKsDistance ks = KsDistanceUniform(std::vector<Extended>(printed.begin(), printed.end()));
      const QList<QAbstractSeries*> series = charts->PValueDistribution->chart()->series();
      // The mark is the series right after its steps. If there is none, value() gives null and the
      // next check fails cleanly.
      auto* mark = qobject_cast<QLineSeries*>(series.value(series.indexOf(steps) + 1));
      QVERIFY(mark != nullptr);
      QVERIFY(mark->name().startsWith(QStringLiteral("D = ")));
      QVERIFY(std::abs(mark->at(0).x() - static_cast<double>(ks.position)) <= 0.00005 + 1e-12);
      // The mark is an upright line whose length is the distance D. It may be drawn upwards or
      // downwards, so the absolute length is compared.
      QVERIFY(std::abs(std::abs(mark->at(1).y() - mark->at(0).y()) - static_cast<double>(ks.D)) <=
              0.00005 + 1e-12);
    }

    // A quantile run replaces the digit run's charts.
    TypeInto(TrialsEdt, QStringLiteral("3"));
    QTest::mouseClick(DecilesBtn, Qt::LeftButton);
    QVERIFY(charts->windowTitle().contains(QStringLiteral("quantiles, 10 bins, 3 trials")));
    auto* bars = qobject_cast<QBarSeries*>(charts->PValueHistogram->chart()->series().at(0));
    // Each trial falls into one bin, so a set's bars add up to the 3 trials. Counts left over from
    // the digit run would make the sum larger.
    for (const QBarSet* set : bars->barSets()) QCOMPARE(set->sum(), 3.0);
    form->PageControl1->setCurrentIndex(0);
  }

  void screenshot() {
    const QString path = qEnvironmentVariable("RNGCHISQ_SCREENSHOT");
    // Without the variable the test is skipped, so an ordinary run writes no picture.
    if (path.isEmpty()) QSKIP("no RNGCHISQ_SCREENSHOT path given");
    QTest::mouseClick(TolvaBtn, Qt::LeftButton);
    form->PageControl1->setCurrentIndex(2);
    QCoreApplication::processEvents();  // the page's layout, as the event loop would
    const QPixmap shot = form->grab();
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(shot.save(path, "PNG"));
    // Reading the file back shows that a usable image was written.
    QVERIFY(!QImage(path).isNull());
  }

  void chartsScreenshot() {
    const QString path = qEnvironmentVariable("RNGCHISQ_CHARTS_SCREENSHOT");
    if (path.isEmpty()) QSKIP("no RNGCHISQ_CHARTS_SCREENSHOT path given");
    form->PageControl1->setCurrentIndex(2);
    TypeInto(TrialsEdt, QStringLiteral("200"));
    TypeInto(SamplesEdt, QStringLiteral("1000"));
    QTest::mouseClick(DigitsBtn, Qt::LeftButton);
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(form->ChartsWnd));
    // The charts' layout and the last run's items gone, as the event loop would have it.
    QCoreApplication::processEvents();
    // processEvents leaves objects marked with deleteLater() in place, so their deletion is asked
    // for here; otherwise chart items of an earlier run could still appear in the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPixmap shot = form->ChartsWnd->grab();
    QVERIFY(shot.save(path, "PNG"));
    QVERIFY(!QImage(path).isNull());
  }
};

// Supplies a main function that creates the QApplication and runs the test class. The moc file is
// included below because a class with Q_OBJECT defined in a .cpp file needs its generated code in
// the same file.
QTEST_MAIN(TWindowTest)
#include "window_test.moc"
