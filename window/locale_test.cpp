// The window in the user's locale (the test runs under de_DE, fr_FR and en_US): every number it
// writes takes the locale's separators and nothing else, on all four pages.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <clocale>
#include <string>
#include <vector>

#include "charts/modal_testing.h"
#include "platform/format.h"
#include "procedures/demo.h"
#include "procedures/dice.h"
#include "startup/locale_settings.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/pages/lab_page.h"
#include "window/pages/lab_source_box.h"
#include "window/spin_edit.h"

namespace {

// Text that ends in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b" and
// "". Only that last piece is dropped, so blank lines within the output still count in a
// comparison.
QStringList MemoLines(const TForm1& form) {
  QStringList lines = form.Memo1->toPlainText().split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The lines a procedure writes.
QStringList Lines(void (*procedure)(const TLineSink&)) {
  // The procedure runs in this process, so it formats with the same separators as the form.
  QStringList result;
  procedure([&result](const std::string& line) { result.append(QString::fromStdString(line)); });
  return result;
}

// Replaces the text by key presses, as a user would. The last Delete removes whatever the edit
// itself may have placed after the cursor during typing.
void Retype(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Delete);
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, and all of them share one form, so a
// value set in one test is still there in the next.
class TLocaleTest : public QObject {
  Q_OBJECT

 private:
  TForm1* form = nullptr;
  QString decimal, group;

 private slots:
  void initTestCase() {
    form = new TForm1;
    // The separators must be loaded before they are read into decimal and group below.
    LoadLocaleSeparators();
    InstallMessageBoxes(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    decimal = QString::fromStdString(FormatSettings.DecimalSeparator);
    group = QString::fromStdString(FormatSettings.ThousandSeparator);
    // The toolkit has switched the C library to the user's locale, as it does for the
    // program: the case the digits must not depend on.
    const QString name = QLocale::system().name();
    const std::string cDecimal = std::localeconv()->decimal_point;
    if (name == QStringLiteral("de_DE") || name == QStringLiteral("fr_FR")) {
      QCOMPARE(decimal, QStringLiteral(","));
      // Fails when the C library did not get the comma, for instance because the locale is not
      // installed; otherwise the test would pass without having met the case it is for.
      QCOMPARE(cDecimal, std::string(","));
    } else {
      QCOMPARE(decimal, QStringLiteral("."));
    }
  }

  // Runs before each test, so that each one reads only the lines it caused itself.
  void init() { form->Memo1->clear(); }
  void cleanupTestCase() { delete form; }

  // The fixed pages print exactly the procedures' lines with the locale's separators.
  void theFixedPagesPrintTheLocalesNumbers() {
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("CHSQDemoBtn")),
                      Qt::LeftButton);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("TolvaBtn")), Qt::LeftButton);
    const QStringList lines = MemoLines(*form);
    // Both sides use the same formatting code, so equality alone would not notice a wrong
    // separator; the literal lines checked next pin that down.
    QCOMPARE(lines, Lines(ChiSquaredDemo) + Lines(TolvaExample));
    QVERIFY(lines.contains(QStringLiteral("Chi-squared:    13") + decimal + QStringLiteral("0850")));
    QVERIFY(lines.contains(QStringLiteral(" Chi-squared Observed: 7") + decimal +
                           QStringLiteral("1458, Probability  0") + decimal +
                           QStringLiteral("7116")));
    QVERIFY(lines.contains(QStringLiteral("DF=10")));
  }

  // The generator tests: the sample count with the locale's thousands separator, every
  // statistic with one decimal separator and four decimals.
  void theGeneratorTestsPrintTheLocalesNumbers() {
    auto* samples = form->findChild<TSpinEdit*>(QStringLiteral("SamplesEdt"));
    auto* trials = form->findChild<TSpinEdit*>(QStringLiteral("TrialsEdt"));
    samples->setValue(100000);
    trials->setValue(2);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("DigitsBtn")), Qt::LeftButton);
    // Read straight after the click, so the run has to be finished by the time the click returns.
    const QStringList lines = MemoLines(*form);
    QVERIFY(lines.contains(QStringLiteral("Trial # 1 (100") + group +
                           QStringLiteral("000 randon samples}")));
    QVERIFY(lines.contains(QStringLiteral("Mean values for 2 trials with 100") + group +
                           QStringLiteral("000 samples per trial")));
    QVERIFY(lines.contains(QStringLiteral("DF=9")));
    // The decimal separator is escaped because a bare point would match any character. The anchors
    // make the whole line count, so a fifth decimal would not match.
    const QRegularExpression result(QStringLiteral("^32 bit Chi-squared: +\\d+") +
                                    QRegularExpression::escape(decimal) +
                                    QStringLiteral("\\d{4},    Probability +0") +
                                    QRegularExpression::escape(decimal) + QStringLiteral("\\d{4}$"));
    // One line for each of the two trials and one for the means.
    QCOMPARE(lines.filter(result).size(), 3);
    QVERIFY(!lines.join(u'\n').contains(decimal + decimal));
    // Leaves smaller values in the shared form for the tests that follow. A failed check above
    // returns before this point.
    samples->setValue(10000);
    trials->setValue(10);
  }

  // The lab prints what the runner prints in the same locale.
  void theLabPrintsWhatTheRunnerPrintsInTheSameLocale() {
    // The lab is the fourth page. It must be showing before the typing, since a hidden edit cannot
    // take the focus.
    form->PageControl1->setCurrentIndex(3);
    TLabPage* lab = form->LabPage;
    Retype(lab->LabTrialsEdt, QStringLiteral("10"));
    Retype(lab->LabSamplesEdt, QStringLiteral("10000"));
    // Only trials, samples and seeds are set here; the view and the two sources stay as the lab
    // starts with them, and the runner's arguments below have to name the same ones.
    for (auto [box, seed] : {std::pair{lab->Source1Box, "1"}, std::pair{lab->Source2Box, "2"}})
      Retype(box->SeedEdt, QString::fromLatin1(seed));
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    // The wait counts only signals that arrive while it lasts, so unlike the digit test this run
    // must end after the click has returned.
    QVERIFY(ended.wait(60000));
    QProcess runner;
    // The child process inherits this one's environment, and with it the locale.
    runner.start(QStringLiteral(RNGCHISQ_CLI_PATH),
                 {QStringLiteral("test"), QStringLiteral("bins"), QStringLiteral("--trials"),
                  QStringLiteral("10"), QStringLiteral("--samples"), QStringLiteral("10000"),
                  QStringLiteral("platform32@1"), QStringLiteral("lcg64@2")});
    QVERIFY(runner.waitForFinished(60000));
    QStringList expected = QString::fromUtf8(runner.readAllStandardOutput()).split(u'\n');
    // Empty lines are dropped on both sides, so the comparison covers the text and its order but
    // not the spacing between blocks.
    expected.removeAll(QString());
    QStringList shown = MemoLines(*form);
    shown.removeAll(QString());
    QCOMPARE(shown, expected);
    QVERIFY(shown.first().contains(QStringLiteral("10 trials of 10") + group + QStringLiteral("000 samples")));
    QVERIFY(!shown.join(u'\n').contains(decimal + decimal));
  }
};

// Creates the QApplication before the test object, which is what switches the C library to the
// user's locale. The included moc file is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TLocaleTest)
#include "locale_test.moc"
