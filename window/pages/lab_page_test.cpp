// The lab page of the window, driven through its real controls: offscreen, and under Xvfb in
// a real X window. Its lines are compared with what the runner prints for the same run.

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "charts/modal_testing.h"
#include "charts/p_value_distribution.h"
#include "charts/p_value_histogram.h"
#include "charts/residual_bars.h"
#include "charts/residual_heat_map.h"
#include "lab/generators.h"
#include "lab/lab_output.h"
#include "lab/lab_run.h"
#include "platform/error_text.h"
#include "platform/format.h"
#include "procedures/dice.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/pages/lab_page.h"
#include "window/pages/lab_source_box.h"
#include "window/spin_edit.h"

namespace {

// A source as a test sets it on the page: a generator with its seed ("" for the clock), or a
// file read as words of wordBits bits (0: text lines in low ... high).
struct TSourceInput {
  // An empty file selects the generator, in RunnerName and in SetSource alike.
  QString generator, seed, file;
  int wordBits = 32;
  QString low, high;

  // The source as the runner names it.
  QString RunnerName() const { return file.isEmpty() ? generator + u'@' + seed : file; }
};

TSourceInput Generator(const QString& name, const QString& seed) {
  TSourceInput source;
  source.generator = name;
  source.seed = seed;
  return source;
}

TSourceInput FileSource(const QString& path, int wordBits = 32, const QString& low = {},
                        const QString& high = {}) {
  TSourceInput source;
  source.file = path;
  source.wordBits = wordBits;
  source.low = low;
  source.high = high;
  return source;
}

// A run as a test sets it on the page.
struct TRunInput {
  // The numbers are text because they are typed into the fields key by key; that also lets a test
  // enter something that is no number, such as "1e-3x". The rows below fill the members by
  // position, so their order matters.
  QString view;
  QString bins, trials, samples, level;
  TSourceInput first, second;

  // The runner's arguments for the same run.
  QStringList RunnerArgs(const QString& format) const {
    QStringList args = {QStringLiteral("test"), view};
    // The bytes view has no bins to give, neither here nor on the page.
    if (view != QStringLiteral("bytes")) args << QStringLiteral("--bins") << bins;
    args << QStringLiteral("--trials") << trials << QStringLiteral("--samples") << samples
         << QStringLiteral("--level") << level << QStringLiteral("--format") << format;
    // Options follow the order of the sources. A file of text lines from 1 to 6 adds --text 1..6,
    // one of 16-bit words adds --word 16, and a generator adds nothing.
    for (const TSourceInput* source : {&first, &second}) {
      if (source->file.isEmpty()) continue;
      if (source->wordBits == 0)
        args << QStringLiteral("--text") << source->low + QStringLiteral("..") + source->high;
      else
        args << QStringLiteral("--word") << QString::number(source->wordBits);
    }
    return args << first.RunnerName() << second.RunnerName();
  }
};

}  // namespace

// Lets addColumn and QFETCH carry a TRunInput inside a QVariant. The macro specialises a Qt
// template and has to stand at global scope, which is why the unnamed namespace closes before it
// and opens again after it.
Q_DECLARE_METATYPE(TRunInput)

namespace {

struct TRunnerOutput {
  int status = -1;
  QByteArray out, err;
};

// Runs rngchisq-cli with the C locale's separators, as the tests set them for the window.
TRunnerOutput Runner(const QStringList& args) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(RNGCHISQ_CLI_PATH), args);
  // -1 lifts Qt's default limit of 30 seconds. The outputs are read after the process has ended,
  // so they are complete.
  process.waitForFinished(-1);
  return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList TextLines(const QByteArray& text) {
  QStringList lines = QString::fromUtf8(text).split(u'\n');
  // Text ending in a line break splits into one empty element too many: "a\nb\n" gives a, b and an
  // empty string. Dropping it makes the list comparable with MemoLines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QStringList Lines(const std::vector<std::string>& lines) {
  QStringList result;
  for (const std::string& line : lines) result.append(QString::fromStdString(line));
  return result;
}

// The bars of a chart's first bar series, per set's label.
QList<QBarSet*> BarSets(QChart* chart) {
  // With no series, value(0) gives null and so does the cast. The caller then gets an empty list,
  // and its check of the size fails instead of a null being dereferenced.
  auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
  return bars == nullptr ? QList<QBarSet*>() : bars->barSets();
}

// The run the page should have made, made here on one thread from the catalogue's generators.
TLabRun ExpectedRun(const TLabParams& params, const std::vector<std::pair<std::string, uint64_t>>& generators) {
  // Owns the sources while RunLab reads them through the plain pointers. Fixed seeds make the
  // numbers repeatable, so a test can compare them with the page's.
  std::vector<std::unique_ptr<TValueSource>> opened;
  std::vector<TValueSource*> sources;
  for (const auto& [name, seed] : generators) {
    opened.push_back(OpenGenerator(name, seed));
    sources.push_back(opened.back().get());
  }
  return RunLab(params, sources);
}

// Counts its ticks while it lives.
class TTicker : public QObject {
 public:
  // Shows that the window's thread still gets back to its event loop: the timer fires there every
  // 10 ms, and a tick counts if the condition holds at that moment. A blocked window would add
  // none.
  explicit TTicker(const std::function<bool()>& counts) {
    connect(&timer_, &QTimer::timeout, this, [this, counts] { ticks += counts() ? 1 : 0; });
    timer_.start(10);
  }
  int ticks = 0;

 private:
  QTimer timer_;
};

// The threads of this process that bear its own name: the main thread and the threads the
// program starts itself, not those Qt starts and names.
int ProgramThreadCount() {
  const auto name = [](const QString& path) {
    QFile file(path);
    // A thread may end between the listing and this read. Its file then does not open, and the
    // empty name does not match the program's.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // Linux gives each thread a name file under /proc, and a new thread inherits the name of the one
  // that started it, so the program's own workers carry the program's name.
  const QByteArray program = name(QStringLiteral("/proc/self/comm"));
  const QDir tasks(QStringLiteral("/proc/self/task"));
  int count = 0;
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    count += name(tasks.filePath(task) + QStringLiteral("/comm")) == program ? 1 : 0;
  return count;
}

}  // namespace

// Drives one window, shared by the tests, with mouse and key events, and compares the outcome with
// the runner's output or with a run made in the test. The page keeps its fields and its last run
// from one test to the next, so a test sets what it depends on. The slots whose names end in _data
// supply the rows for the test of the same name.
class TLabPageTest : public QObject {
  Q_OBJECT

 private:
  TForm1* form = nullptr;
  TLabPage* lab = nullptr;
  QTemporaryDir dir;
  std::unique_ptr<TBoxCloser> boxes;  // closes the message boxes of a test, keeping their texts

  QStringList MemoLines() const {
    // Splitting gives at least one element even for empty text, so last() is valid, and an empty
    // memo comes out as an empty list.
    QStringList lines = form->Memo1->toPlainText().split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // Index is 1 or 2, as in the boxes' object names.
  TLabSourceBox* Box(int index) const {
    return lab->findChild<TLabSourceBox*>(QStringLiteral("Source%1Box").arg(index));
  }

  static void Retype(QWidget* edit, const QString& text) {
    // Selects everything and deletes it before typing. The Delete matters for an empty text, which
    // types no key and would leave the old text standing, merely selected.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Delete);  // drops what a completer added
  }

  static void SetSource(TLabSourceBox* box, const TSourceInput& source) {
    if (source.file.isEmpty()) {
      QTest::mouseClick(box->GeneratorBtn, Qt::LeftButton);
      Retype(box->GeneratorCmb->lineEdit(), source.generator);
      Retype(box->SeedEdt, source.seed);
      return;
    }
    QTest::mouseClick(box->FileBtn, Qt::LeftButton);
    Retype(box->FileEdt, source.file);
    box->WordCmb->setFocus();
    // The size is chosen with one arrow key per step, as a user would. The value must be one of
    // the box's choices: findData gives -1 for another, an index the arrow keys cannot reach, so
    // the loop would not end.
    const int index = box->WordCmb->findData(source.wordBits);
    while (box->WordCmb->currentIndex() != index)
      QTest::keyClick(box->WordCmb, box->WordCmb->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    // The range belongs to text lines, marked by 0; for words its two fields are disabled.
    if (source.wordBits != 0) return;
    Retype(box->LowEdt, source.low);
    Retype(box->HighEdt, source.high);
  }

  void SetRun(const TRunInput& run) {
    // The view goes first because it decides whether the bins field is enabled. Home jumps to the
    // first entry and Down walks on until the text matches; the test against the count ends the
    // walk for a name not in the list.
    lab->ViewCmb->setFocus();
    QTest::keyClick(lab->ViewCmb, Qt::Key_Home);
    while (lab->ViewCmb->currentText() != run.view &&
           lab->ViewCmb->currentIndex() + 1 < lab->ViewCmb->count())
      QTest::keyClick(lab->ViewCmb, Qt::Key_Down);
    if (lab->BinsEdt->isEnabled()) Retype(lab->BinsEdt, run.bins);
    Retype(lab->LabTrialsEdt, run.trials);
    Retype(lab->LabSamplesEdt, run.samples);
    Retype(lab->LevelEdt, run.level);
    SetSource(Box(1), run.first);
    SetSource(Box(2), run.second);
  }

  // Clicks Run and waits for the run's end.
  void RunToTheEnd() {
    // The spy exists before the click, so the signal cannot be missed, however short the run.
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    // Holds even for a very short run: the click starts the worker, and the thread stays joinable
    // until the queued finishing call has joined it.
    QVERIFY(lab->Running());
    // Waiting runs the event loop, which delivers that queued call; the limit is 120 seconds.
    QVERIFY(ended.wait(120000));
    QVERIFY(!lab->Running());
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    // A file that could not be written in full gives an empty path. Otherwise the file is closed
    // when this returns, so its bytes are there for the page and for the runner's process.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    // The window's settings (its size, the splitter, the last folder) of this run alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    // Point and comma are set before the window is made, since the expected texts have them, as in
    // 100,000 and 0.000100.
    FormatSettings = TFormatSettings{".", ","};
    form = new TForm1;
    InstallMessageBoxes(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    lab = form->LabPage;
    QVERIFY(lab != nullptr);
    // The pages count from 0, so 3 is the fourth, the lab.
    form->PageControl1->setCurrentIndex(3);
  }

  void init() {
    // The memo starts empty for each test, so a test may compare its whole content. The new box
    // closer starts with no texts from the test before.
    form->Memo1->clear();
    form->PageControl1->setCurrentIndex(3);
    boxes = std::make_unique<TBoxCloser>();
  }

  // A test that expects a message box takes its text out of boxes.
  void cleanup() {
    // A message box that no test took out of the list fails the test, with the box's text as the
    // message.
    QVERIFY2(boxes->texts.isEmpty(), qPrintable(boxes->texts.join(u'\n')));
    boxes.reset();
  }

  // The window was made without a parent, so nothing else deletes it.
  void cleanupTestCase() { delete form; }

  void theFourthPageStartsWithARunThatGoesAtOnce() {
    QCOMPARE(form->PageControl1->count(), 4);
    QCOMPARE(form->PageControl1->tabText(3), QStringLiteral("Lab"));
    QCOMPARE(form->findChild<TLabPage*>(QStringLiteral("LabPage")), lab);
    // A page of its own, with a sink that drops the lines, so that start values are read from
    // controls no test has touched.
    TLabPage fresh([](const std::string&) {});
    const TLabSourceBox* first = fresh.findChild<TLabSourceBox*>(QStringLiteral("Source1Box"));
    const TLabSourceBox* second = fresh.findChild<TLabSourceBox*>(QStringLiteral("Source2Box"));
    QVERIFY(first->GeneratorBtn->isChecked() && second->GeneratorBtn->isChecked());
    QCOMPARE(first->GeneratorCmb->currentText(), QStringLiteral("platform32"));
    QCOMPARE(second->GeneratorCmb->currentText(), QStringLiteral("lcg64"));
    QVERIFY(first->SeedEdt->text().isEmpty() && second->SeedEdt->text().isEmpty());
    // The ranges are those of whole words: 4294967295 is 2^32 - 1 and 18446744073709551615 is 2^64
    // - 1.
    QVERIFY(first->RangeLbl->text().startsWith(QStringLiteral("0..4294967295: ")));
    QVERIFY(second->RangeLbl->text().startsWith(QStringLiteral("0..18446744073709551615: ")));
    QCOMPARE(fresh.ViewCmb->currentText(), QStringLiteral("bins"));
    QCOMPARE(fresh.BinsEdt->Value(), 10);
    QCOMPARE(fresh.LabTrialsEdt->Value(), 100);
    QCOMPARE(fresh.LabSamplesEdt->Value(), 100000);
    QCOMPARE(fresh.LevelEdt->text(), QStringLiteral("0.0001"));
    QCOMPARE(fresh.RunBtn->text(), QStringLiteral("&Run"));
    QCOMPARE(fresh.CancelBtn->text(), QStringLiteral("Cancel"));
    QVERIFY(!fresh.CancelBtn->isEnabled());
    QCOMPARE(fresh.LabHelpMemo->palette().color(QPalette::Base), QColor(255, 255, 221));
    // The list shows every generator with its range.
    QCOMPARE(first->GeneratorCmb->count(), static_cast<int>(GeneratorCatalogue().size()));
    // Column 1 of the list's model holds the range beside the name.
    const QModelIndex lcg = first->GeneratorCmb->model()->index(first->GeneratorCmb->findText(QStringLiteral("lcg64")), 1);
    QCOMPARE(lcg.data().toString(), QStringLiteral("0..18446744073709551615"));
    // Typing a name shows its range; a name not in the list says so.
    Retype(Box(1)->GeneratorCmb->lineEdit(), QStringLiteral("randu"));
    QVERIFY(Box(1)->RangeLbl->text().startsWith(QStringLiteral("1..2147483647: ")));
    Retype(Box(1)->GeneratorCmb->lineEdit(), QStringLiteral("nothing"));
    QCOMPARE(Box(1)->RangeLbl->text(), QStringLiteral("not a generator of the list"));
    // Puts the start value back, as the next test runs the page with it.
    Retype(Box(1)->GeneratorCmb->lineEdit(), QStringLiteral("platform32"));
  }

  void clockSeedsShowInTheResultsAndRepeatTheRun() {
    // The start values, with the clock's seeds: the results name them, and the runner given
    // them prints the same lines.
    TLabPage* page = lab;
    // Depends on the order of the slots: Qt Test runs them as declared, and no earlier one types a
    // seed or calls SetRun. A test that does so has to stand further down.
    for (int index : {1, 2}) {
      QVERIFY(page->findChild<TLabSourceBox*>(QStringLiteral("Source%1Box").arg(index))->SeedEdt->text().isEmpty());
    }
    RunToTheEnd();
    const QStringList lines = MemoLines();
    // Checked before the subscripts below, which need two lines.
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.at(0), QStringLiteral("view bins: 10 bins, 10 cells, 100 trials of 100,000 samples, level 0.000100"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("sources: platform32@")), qPrintable(lines.at(1)));
    // Cuts off "sources: ", nine characters, and leaves the two names with their seeds.
    const QStringList names = lines.at(1).mid(9).split(QStringLiteral(", "));
    QCOMPARE(names.size(), 2);
    QVERIFY(names.at(1).startsWith(QStringLiteral("lcg64@")));
    // Gives the runner the names and no numbers, so equal lines also show that the page's start
    // values are the runner's defaults.
    const TRunnerOutput runner = Runner({QStringLiteral("test"), QStringLiteral("bins"), names.at(0), names.at(1)});
    QCOMPARE(lines, TextLines(runner.out));
  }

  void fixedSeedsAppendTheRunnersLines_data() {
    QTest::addColumn<TRunInput>("run");
    QByteArray bytes;
    uint32_t x = 12345;
    // A fixed pseudorandom stream: unsigned arithmetic wraps at 2^32, and the top byte of each
    // state is kept. The first state is 12345 * 69069 + 1 = 852656806, whose top byte is 50. The
    // 12,288 bytes are what 3 trials of 4,096 samples of 8 bits take.
    for (int i = 0; i < 3 * 4096; ++i) bytes.append(static_cast<char>((x = x * 69069 + 1) >> 24));
    const QString binary = WriteFile(QStringLiteral("words.bin"), bytes);
    QByteArray dice;
    // Makes 6,000 throws, enough for 2 trials of 3,000. Each block of six lines holds every face
    // once, shifted by one from block to block: the first reads 1 2 3 4 5 6, the next 2 3 4 5 6 1.
    for (int i = 0; i < 6000; ++i) dice += QByteArray::number((i * 7 + i / 6) % 6 + 1) + '\n';
    const QString text = WriteFile(QStringLiteral("dice.txt"), dice);
    QTest::newRow("pairs") << TRunInput{"pairs", "4", "7", "5000", "0.0001",
                                        Generator("randu", "1"), Generator("mt19937", "5")};
    QTest::newRow("triples, a failing source") << TRunInput{"triples", "8", "5", "20000", "0.001",
                                        Generator("randu", "3"), Generator("lcg64", "77")};
    QTest::newRow("bytes of a file") << TRunInput{"bytes", "", "3", "4096", "0.0001",
                                        FileSource(binary, 8), Generator("gfsr4", "9")};
    QTest::newRow("text lines") << TRunInput{"bins", "6", "2", "3000", "0.01",
                                        Generator("platform32", "4"), FileSource(text, 0, "1", "6")};
    // The level reaches the field and the runner as the same text, so both have to accept the plus
    // sign.
    QTest::newRow("a level with its sign") << TRunInput{"bins", "10", "2", "1000", "+0.001",
                                        Generator("lcg64", "3"), Generator("mt19937", "3")};
  }

  void fixedSeedsAppendTheRunnersLines() {
    QFETCH(TRunInput, run);
    // Lines already in the memo stay above the run's.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("TolvaBtn")), Qt::LeftButton);
    // Kept to show that a run appends: the last comparison expects these lines first and the
    // runner's after them, with nothing in between.
    const QStringList before = MemoLines();
    QVERIFY(!before.isEmpty());
    SetRun(run);
    RunToTheEnd();
    const TRunnerOutput runner = Runner(run.RunnerArgs(QStringLiteral("text")));
    // Status 3 is let through beside 0, because a source may fail its test in a run that itself
    // went well. The runner's own errors come as 1 or 2.
    QVERIFY2(runner.status == 0 || runner.status == 3, runner.err.constData());
    QCOMPARE(MemoLines(), before + TextLines(runner.out));
    // Range and value both equal the trials, so the bar ends full.
    QCOMPARE(lab->LabProgress->value(), run.trials.toInt());
    QCOMPARE(lab->LabProgress->maximum(), run.trials.toInt());
  }

  void browsePicksTheFileOfASource() {
    const QString path = WriteFile(QStringLiteral("picked.bin"), QByteArray(64, 'a'));
    TLabSourceBox* box = Box(2);
    // Starts from the generator, whatever an earlier test left chosen, so that the switch to the
    // file is seen to enable the button.
    QTest::mouseClick(box->GeneratorBtn, Qt::LeftButton);
    QVERIFY(!box->BrowseBtn->isEnabled());
    QTest::mouseClick(box->FileBtn, Qt::LeftButton);
    QVERIFY(box->BrowseBtn->isEnabled() && !box->GeneratorCmb->isEnabled());
    box->WordCmb->setFocus();
    QTest::keyClick(box->WordCmb, Qt::Key_End);  // text lines, which take a range
    QVERIFY(box->LowEdt->isEnabled() && box->HighEdt->isEnabled());
    QTest::keyClick(box->WordCmb, Qt::Key_Home);  // 8-bit words, which do not
    QVERIFY(!box->LowEdt->isEnabled() && !box->HighEdt->isEnabled());
    // Has to be waiting before the click, because the dialog runs its own event loop inside it and
    // the click does not return until the dialog closes.
    TWhenShown<QFileDialog> picker([&path](QFileDialog* dialog) { EnterFileName(dialog, path); });
    QTest::mouseClick(box->BrowseBtn, Qt::LeftButton);
    // Without this check, a dialog that did not open would show up merely as a wrong path.
    QVERIFY(picker.Acted());
    QCOMPARE(box->FileEdt->text(), path);
    QVERIFY(box->FileBtn->isChecked());
    QTest::mouseClick(box->GeneratorBtn, Qt::LeftButton);
    QVERIFY(!box->FileEdt->isEnabled() && box->SeedEdt->isEnabled());
  }

  void theRunExportsInTheRunnersFormats_data() {
    QTest::addColumn<TRunInput>("run");
    QTest::newRow("pairs") << TRunInput{"pairs", "3", "4", "900", "0.0001",
                                        Generator("ran0", "11"), Generator("pcg32", "12")};
    QByteArray words;
    // The 4,000 bytes are more than the 2 trials of 500 two-byte words take. Since 37 is odd, i *
    // 37 goes through all 256 byte values before it repeats, and i / 256 shifts each such block by
    // one.
    for (int i = 0; i < 4 * 2 * 500; ++i) words.append(static_cast<char>(i * 37 + i / 256));
    QTest::newRow("bytes of 16-bit words")
        << TRunInput{"bytes", "", "2", "500", "0.001",
                     FileSource(WriteFile(QStringLiteral("words16.bin"), words), 16),
                     Generator("pcg64", "3")};
  }

  void theRunExportsInTheRunnersFormats() {
    QFETCH(TRunInput, run);
    SetRun(run);
    RunToTheEnd();
    // Both files come from the one run on the page, while the runner repeats the run for each
    // format; the fixed seeds and the files make the results equal.
    for (const auto& [button, format] : {std::pair{lab->SaveCsvBtn, QStringLiteral("csv")},
                                         std::pair{lab->SaveJsonBtn, QStringLiteral("json")}}) {
      // Named after the row and the format, such as pairs.csv, so that the rows do not write over
      // each other's files.
      const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".") + format);
      TWhenShown<QFileDialog> namer([&path](QFileDialog* dialog) { EnterFileName(dialog, path); });
      QTest::mouseClick(button, Qt::LeftButton);
      QVERIFY(namer.Acted());
      QFile saved(path);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      const TRunnerOutput runner = Runner(run.RunnerArgs(format));
      // Keeps an empty file from passing as equal to a runner that printed nothing.
      QVERIFY(!runner.out.isEmpty());
      // Compares bytes, so the line break at the end counts as well.
      QCOMPARE(saved.readAll(), runner.out);
    }
  }

  // Errors show in the status bar, with the focus on the field they are about; no modal box.
  void errorsShowBesideTheFieldAndTheRunnerSaysTheSame_data() {
    QTest::addColumn<TRunInput>("run");
    // A path of object names, the box first and then the field in it, because the two boxes name
    // their fields alike.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("windowText");  // empty: the runner's error
    const TSourceInput fine = Generator(QStringLiteral("lcg64"), QStringLiteral("1"));
    // The page words this one itself, with the box's title, so its text is given in full; the rows
    // with an empty text expect the runner's.
    QTest::newRow("misspelt generator")
        << TRunInput{"bins", "10", "2", "100", "0.0001", Generator("mt1993", "1"), fine}
        << "Source1Box/GeneratorCmb"
        << "First source: \"mt1993\" is not a generator of the list; pick one from it.";
    // Twenty nines are more than 2^64 - 1 = 18446744073709551615, so the seed does not even fit 64
    // bits.
    QTest::newRow("seed beyond the generator's")
        << TRunInput{"bins", "10", "2", "100", "0.0001", Generator("randu", "99999999999999999999"), fine}
        << "Source1Box/SeedEdt" << "";
    // The bins field takes 5,000, as its own limit is 65,536. The refusal comes from
    // CheckLabParams, whose limit for pairs is 4,096.
    QTest::newRow("too many pairs")
        << TRunInput{"pairs", "5000", "2", "100", "0.0001", fine, fine} << "BinsEdt"
        << "Bins: an integer from 2 to 4,096 for the pairs view.";
    // The values of randu run from 1 to 2147483647, which is no whole number of bytes. With no
    // bins to blame, the page shows it at the view.
    QTest::newRow("bytes of a range not of whole bytes")
        << TRunInput{"bytes", "", "2", "100", "0.0001", Generator("randu", "1"), fine}
        << "ViewCmb" << "";
    QTest::newRow("missing file")
        << TRunInput{"bins", "10", "2", "100", "0.0001", fine,
                     FileSource(dir.filePath(QStringLiteral("missing.bin")))}
        << "Source2Box/FileEdt" << "";
    // 400 bytes are 100 words of 32 bits, far short of 2 trials of 1,000. The file opens, so the
    // run starts and fails in the worker, and the error is shown at Run.
    QTest::newRow("file too short")
        << TRunInput{"bins", "10", "2", "1000", "0.0001", fine,
                     FileSource(WriteFile(QStringLiteral("short.bin"), QByteArray(400, 'x')))}
        << "RunBtn" << "";
  }

  void errorsShowBesideTheFieldAndTheRunnerSaysTheSame() {
    QFETCH(TRunInput, run);
    QFETCH(QString, field);
    QFETCH(QString, windowText);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("TolvaBtn")), Qt::LeftButton);
    const QStringList before = MemoLines();
    SetRun(run);
    // Whatever message the wait below finds must then come from this run.
    form->StatusBar->clearMessage();
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    // Inputs refused by RunBtnClick start no worker and emit no RunEnded, so waiting for the
    // signal would fail for them.
    if (lab->Running()) QVERIFY(ended.wait(60000));  // an input that ends too soon
    QTRY_VERIFY(!form->StatusBar->currentMessage().isEmpty());
    const TRunnerOutput runner = Runner(run.RunnerArgs(QStringLiteral("text")));
    QVERIFY(runner.status == 1 || runner.status == 2);
    QVERIFY(runner.err.startsWith("error: "));
    // Takes the last line the runner wrote, cuts "error: ", seven characters, and passes it
    // through the same ErrorBoxText as the page's messages.
    const QString runnerText =
        QString::fromStdString(ErrorBoxText(TextLines(runner.err).last().mid(7).toStdString()));
    QCOMPARE(form->StatusBar->currentMessage(), windowText.isEmpty() ? runnerText : windowText);
    QVERIFY(!form->StatusBar->currentMessage().contains(QStringLiteral("rngchisq-cli")));
    QWidget* expected = lab;
    // Goes down one name at a time: "Source2Box/FileEdt" finds the box, then the field inside it
    // and not the first box's.
    for (const QString& name : field.split(u'/'))
      expected = expected->findChild<QWidget*>(name);
    QVERIFY(expected != nullptr);
    // The window's focus, whether or not it is the active window.
    QVERIFY(form->focusWidget() == expected || expected->isAncestorOf(form->focusWidget()));
    // A refused or failed run writes nothing to the memo.
    QCOMPARE(MemoLines(), before);
    QVERIFY(lab->RunBtn->isEnabled());
  }

  void aBadLevelIsRefused() {
    // Both ends of the range are excluded, so 0.5 and 0 are refused. The others are a negative
    // number, one with a letter after it, an empty field and the hexadecimal notation.
    for (const char* level : {"0.5", "0", "-0.1", "1e-3x", "", "0x1p-10"}) {
      SetRun(TRunInput{"bins", "10", "2", "100", QString::fromLatin1(level),
                       Generator("lcg64", "1"), Generator("lcg64", "2")});
      QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
      // Read straight after the click, without waiting: the level is checked before a worker
      // starts, in the click's own handler.
      QCOMPARE(form->StatusBar->currentMessage(),
               QStringLiteral("The level takes a number between 0 and 0.5, such as 0.0001."));
      QCOMPARE(form->focusWidget(), lab->LevelEdt);
      QVERIFY(!lab->Running());
      QVERIFY(MemoLines().isEmpty());
    }
  }

  void aLongRunKeepsTheWindowAnsweringAndCancelStopsIt() {
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("TolvaBtn")), Qt::LeftButton);
    const QStringList before = MemoLines();
    // The number of trials is the largest the field takes, which leaves time to watch the bar and
    // cancel well before the end.
    SetRun(TRunInput{"bins", "10", "1000000", "1000", "0.0001",
                     Generator("mt19937", "1"), Generator("lcg64", "1")});
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    TTicker ticker([this] { return lab->Running(); });
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    QVERIFY(lab->Running());
    QVERIFY(!lab->RunBtn->isEnabled());
    QVERIFY(lab->CancelBtn->isEnabled());
    QCOMPARE(lab->LabProgress->maximum(), 1000000);
    // The window's own timer goes on firing, and the bar moves on.
    QTRY_VERIFY(lab->LabProgress->value() > 0);
    // A second rise is awaited after the first, which shows that the bar keeps following the run
    // and did not move just once.
    const int shown = lab->LabProgress->value();
    QTRY_VERIFY(lab->LabProgress->value() > shown);
    // Ten counted ticks mean that the event loop ran at least ten times while the worker was busy.
    QTRY_VERIFY(ticker.ticks >= 10);
    // A second click on Run does nothing while the run goes on.
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    QVERIFY(lab->Running());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(MemoLines(), before);

    // Read before the click, as a lower limit for the trials the run may report.
    const int shownBeforeCancel = lab->LabProgress->value();
    QTest::mouseClick(lab->CancelBtn, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.count(), 1);
    QVERIFY(lab->RunBtn->isEnabled());
    QVERIFY(!lab->CancelBtn->isEnabled());
    // One line says after how many trials the run stopped; the results are those trials'.
    const TLabRun& run = *lab->LastRun();
    QVERIFY(run.cancelled);
    // The bar lags behind the workers by up to one look of the timer, so the run may have done
    // more than was shown, but not less.
    QVERIFY(run.trialsDone >= static_cast<uint32_t>(shownBeforeCancel));
    QVERIFY(run.trialsDone < 1000000);
    QCOMPARE(lab->LabProgress->value(), static_cast<int>(run.trialsDone));
    std::vector<std::string> written;
    // Writes the page's own result again and expects the same lines in the memo, since how far a
    // cancelled run gets differs from one time to the next.
    WriteLabText(run, false, [&written](const std::string& line) { written.push_back(line); });
    QCOMPARE(MemoLines(), before + Lines(written));
    const QStringList stopped = MemoLines().filter(QStringLiteral("cancelled after "));
    QCOMPARE(stopped.size(), 1);
    // "%.0n" writes the count without decimals and with grouped thousands, such as 12,345, in the
    // form of the memo's line.
    QCOMPARE(stopped.at(0), QStringLiteral("cancelled after %1 of 1,000,000 trials")
                                .arg(QString::fromStdString(Format("%.0n", {static_cast<Extended>(run.trialsDone)}))));
    // Each finished trial has one p-value, so a trial cut short leaves none behind.
    QCOMPARE(static_cast<uint32_t>(run.sources.at(0).pValue.size()), run.trialsDone);
  }

  void cancelStopsInsideALongTrial() {
    // One trial of 2^31 - 1 pairs of each source: it stops before the trial is done.
    SetRun(TRunInput{"pairs", "16", "1", "2147483647", "0.0001",
                     Generator("mt19937", "2"), Generator("lcg64", "2")});
    QSignalSpy ended(lab, &TLabPage::RunEnded);
    TTicker ticker([this] { return lab->Running(); });
    QTest::mouseClick(lab->RunBtn, Qt::LeftButton);
    // Three counted ticks, some 30 ms, put the cancel inside the single trial and not before its
    // start.
    QTRY_VERIFY(ticker.ticks >= 3);
    QTest::mouseClick(lab->CancelBtn, Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QVERIFY2(MemoLines().contains(QStringLiteral("cancelled after 0 of 1 trials")), qPrintable(MemoLines().join(u'\n')));
    // The trial was not finished, so it does not count, although part of its samples had been
    // read.
    QCOMPARE(lab->LastRun()->trialsDone, 0u);
    // Charts of no trials: nothing counted, no residuals.
    const QList<QBarSet*> histogram = BarSets(lab->LabPValueHistogram->chart());
    // Each source still has its set of bars, all at zero.
    QCOMPARE(histogram.size(), 2);
    for (const QBarSet* set : histogram) QCOMPARE(set->sum(), 0.0);
    // Pairs of 16 bins are well within the heat maps' limit of 256, so it is the lack of a
    // finished trial that hides them here.
    QVERIFY(lab->LabResidualBars->isHidden() && lab->LabResidualHeatMap1->isHidden());
  }

  void closingTheWindowDuringARunStopsIt() {
    // A second window, because this one is deleted in the middle of a run and the shared one must
    // live on.
    auto* other = new TForm1;
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other));
    // Counted once the window is up and before the run starts, so that the difference below is the
    // run's threads.
    const int threads = ProgramThreadCount();
    TLabPage* page = other->LabPage;
    // A run far longer than the test may wait for.
    Retype(page->LabTrialsEdt, QStringLiteral("1000000"));
    Retype(page->LabSamplesEdt, QStringLiteral("100000"));
    QTest::mouseClick(page->RunBtn, Qt::LeftButton);
    QVERIFY(page->Running());
    QTRY_VERIFY(ProgramThreadCount() > threads + 1);  // the page's worker and the engine's
    // A QPointer turns null when its object is destroyed, which shows below that the page went
    // with its window.
    QPointer<TLabPage> watched(page);
    QVERIFY(other->close());
    delete other;  // stops the run and waits for its workers
    QVERIFY(watched.isNull());
    // Back to the number from before the run: the page's destructor joins its worker, so no thread
    // of the run outlives the window.
    QCOMPARE(ProgramThreadCount(), threads);
  }

  void theChartsHoldTheRunsNumbers_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("bins");
    QTest::newRow("bins") << QStringLiteral("bins") << QStringLiteral("16");
    QTest::newRow("pairs") << QStringLiteral("pairs") << QStringLiteral("5");
  }

  // Makes the page's run a second time through RunLab and checks the charts against its numbers,
  // source by source: the histogram's counts, the marked distance and the last trial's residuals.
  // The params below must repeat what SetRun types, or the two runs differ.
  void theChartsHoldTheRunsNumbers() {
    QFETCH(QString, view);
    QFETCH(QString, bins);
    SetRun(TRunInput{view, bins, "40", "3000", "0.0001", Generator("randu", "5"),
                     Generator("taus", "6")});
    RunToTheEnd();
    TLabParams params;
    params.view = view == QStringLiteral("bins") ? TLabView::Bins : TLabView::Pairs;
    params.bins = bins.toUInt();
    params.trials = 40;
    params.samples = 3000;
    const TLabRun expected = ExpectedRun(params, {{"randu", 5}, {"taus", 6}});
    QCOMPARE(expected.sources.size(), 2u);

    const QList<QBarSet*> histogram = BarSets(lab->LabPValueHistogram->chart());
    QCOMPARE(histogram.size(), 2);
    const QList<QAbstractSeries*> series = lab->LabPValueDistribution->chart()->series();
    for (int s = 0; s < 2; ++s) {
      const TLabSourceResult& source = expected.sources[s];
      const QString name = QString::fromStdString(source.name);
      // The histogram's counts are the p-values' counts.
      QCOMPARE(histogram[s]->label(), name);
      const std::vector<int> counts = PValueBinCounts(std::vector<double>(source.pValue.begin(), source.pValue.end()));
      for (int k = 0; k < kPValueBins; ++k) QCOMPARE(histogram[s]->at(k), static_cast<qreal>(counts[k]));
      // The distance is marked where it occurs, as long as D.
      auto steps = std::find_if(series.begin(), series.end(), [&name](QAbstractSeries* x) { return x->name() == name; });
      // Checked before steps + 1 is used, which would go past the end for a name not found.
      QVERIFY(steps != series.end());
      // The chart adds the mark of a source right after its steps, so it is the next series in the
      // list.
      auto* mark = qobject_cast<QLineSeries*>(*(steps + 1));
      QVERIFY(mark != nullptr);
      QCOMPARE(mark->name(), QStringLiteral("D = %1").arg(static_cast<double>(source.ks->statistic), 0, 'f', 4));
      QCOMPARE(mark->at(0).x(), static_cast<double>(source.ks->at));
      // The two points of the mark differ in height by D. The tolerance allows for the rounding in
      // the subtraction, while the position above is compared directly.
      QVERIFY(std::abs(std::abs(mark->at(1).y() - mark->at(0).y()) - static_cast<double>(source.ks->statistic)) < 1e-12);
      // The last trial's residuals per cell.
      const double expectedCount = 3000.0 / static_cast<double>(expected.cells);
      std::vector<double> residuals;
      for (const uint32_t count : source.lastCounts)
        residuals.push_back((count - expectedCount) / std::sqrt(expectedCount));
      if (params.view == TLabView::Bins) {
        const QList<QBarSet*> bars = BarSets(lab->LabResidualBars->chart());
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[s]->count(), 16);
        for (int k = 0; k < 16; ++k) QVERIFY(std::abs(bars[s]->at(k) - residuals[k]) < 1e-9);
      } else {
        // The first map belongs to the first source and the second to the other, in the order of
        // the run.
        const TResidualGrid& grid = (s == 0 ? lab->LabResidualHeatMap1 : lab->LabResidualHeatMap2)->Grid();
        QCOMPARE(grid.name, source.name);
        QCOMPARE(grid.B, 5);
        QCOMPARE(grid.residuals.size(), 25u);
        for (size_t k = 0; k < 25; ++k) QVERIFY(std::abs(grid.residuals[k] - residuals[k]) < 1e-9);
      }
    }
    const bool pairs = params.view == TLabView::Pairs;
    QCOMPARE(lab->LabResidualBars->isVisible(), !pairs);
    QCOMPARE(lab->LabResidualHeatMap1->isVisible(), pairs);
    QCOMPARE(lab->LabResidualHeatMap2->isVisible(), pairs);
    // The memo's D column agrees.
    QVERIFY(MemoLines().join(u'\n').contains(QString::fromStdString(Format("%.6f", {expected.sources[0].ks->statistic}))));
  }

  void residualsAreChartedForFewCellsOfBinsAndPairsOnly_data() {
    QTest::addColumn<TRunInput>("run");
    QTest::addColumn<bool>("bars");
    QTest::addColumn<bool>("maps");
    // Two trials are enough, as these rows ask which charts appear and not what they show.
    const auto run = [](const char* view, const char* bins) {
      return TRunInput{view, bins, "2", "20000", "0.0001", Generator("lcg64", "8"), Generator("mt19937", "8")};
    };
    // The rows stand on both sides of each limit, 256 shown and 257 not, so a comparison off by
    // one fails here.
    QTest::newRow("256 bins") << run("bins", "256") << true << false;
    QTest::newRow("257 bins") << run("bins", "257") << false << false;
    QTest::newRow("pairs of 256 bins") << run("pairs", "256") << false << true;
    QTest::newRow("pairs of 257 bins") << run("pairs", "257") << false << false;
    // Triples of 4 bins have 64 cells, well below 256, so here the view and not the size keeps the
    // charts hidden.
    QTest::newRow("triples") << run("triples", "4") << false << false;
    QTest::newRow("bytes") << run("bytes", "") << false << false;
  }

  void residualsAreChartedForFewCellsOfBinsAndPairsOnly() {
    QFETCH(TRunInput, run);
    QFETCH(bool, bars);
    QFETCH(bool, maps);
    SetRun(run);
    RunToTheEnd();
    QCOMPARE(lab->LabResidualBars->isVisible(), bars);
    QCOMPARE(lab->LabResidualHeatMap1->isVisible(), maps);
    QCOMPARE(lab->LabResidualHeatMap2->isVisible(), maps);
    if (bars) QCOMPARE(BarSets(lab->LabResidualBars->chart()).at(0)->count(), 256);
    // The map's limit is on the bins, so the largest one drawn holds 256 x 256 = 65,536 residuals.
    if (maps) QCOMPARE(lab->LabResidualHeatMap2->Grid().residuals.size(), 256u * 256u);
  }

  void screenshot() {
    const QString path = qEnvironmentVariable("RNGCHISQ_LAB_SCREENSHOT");
    // Skipped unless the environment names a file for the picture, so an ordinary run writes none.
    if (path.isEmpty()) QSKIP("no RNGCHISQ_LAB_SCREENSHOT path given");
    // The file boxes as a fresh page has them, without the other tests' files.
    for (TLabSourceBox* box : {Box(1), Box(2)}) {
      QTest::mouseClick(box->FileBtn, Qt::LeftButton);
      Retype(box->FileEdt, QString());
      box->WordCmb->setFocus();
      // End picks the text lines, which enable the two range fields so that they can be emptied.
      // Home and two steps down then lead to the 32-bit words, which the check below confirms.
      QTest::keyClick(box->WordCmb, Qt::Key_End);
      Retype(box->LowEdt, QString());
      Retype(box->HighEdt, QString());
      QTest::keyClick(box->WordCmb, Qt::Key_Home);
      QTest::keyClick(box->WordCmb, Qt::Key_Down);
      QTest::keyClick(box->WordCmb, Qt::Key_Down);
      QCOMPARE(box->WordCmb->currentData().toInt(), 32);
    }
    SetRun(TRunInput{"bins", "10", "100", "100000", "0.0001", Generator("randu", "1"),
                     Generator("mt19937", "1")});
    RunToTheEnd();
    // The window as tall as the page, so that the shot shows every chart, and wide enough for
    // the results' lines.
    const QSize designed = form->size();
    // The height follows the page's least height with 120 pixels more for the rest of the window.
    form->resize(designed.width() + 640, lab->minimumSizeHint().height() + 120);
    QCoreApplication::processEvents();  // the charts' layout, as the event loop would
    // processEvents leaves out the deletions asked for with deleteLater, so they are sent here;
    // otherwise replaced parts of a chart could still be in the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPixmap shot = form->grab();
    // The size goes back before the checks, as a failed check leaves the test at once and later
    // use would find the window enlarged.
    form->resize(designed);
    QVERIFY(shot.save(path, "PNG"));
    // Reads the file back, which shows that it holds a whole picture of the right size and not
    // just that the save reported success.
    const QImage saved(path);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), shot.size());
  }
};

// Makes the QApplication and runs the slots in the order declared, with initTestCase first,
// cleanupTestCase last, and init and cleanup around each test and each data row. The generated
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TLabPageTest)
#include "lab_page_test.moc"
