/*
 * Lets the user choose one source, a catalogue generator with a seed or a file with a reading
 * format, and turns the controls into a TLabSourceChoice. The constructor creates the controls,
 * lays them out, connects them and then runs the handlers once by hand. The handlers enable
 * controls and describe the typed name but refuse nothing; checking waits for Choice(), which
 * reads the widgets afresh and throws on bad input. The two radio buttons decide which half
 * counts, and the data of WordCmb's items (a word size, or 0 for text) links the list to both the
 * handlers and Choice().
 */
#include "window/pages/lab_source_box.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTreeView>

#include "lab/generators.h"
#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "window/design_controls.h"

namespace {

QString RangeText(const TGeneratorInfo& info) {
  return QString::fromStdString(IntegerText(info.range.min) + ".." +
                                IntegerText(info.range.Max()));
}

// The catalogue as the list of an editable box: name, range and description in columns, the
// name being what the box holds.
void FillCatalogue(QComboBox* box) {
  // The box is the parent of both model and list, so they are deleted with it.
  auto* model = new QStandardItemModel(0, 3, box);
  for (const TGeneratorInfo& info : GeneratorCatalogue())
    model->appendRow({new QStandardItem(QString::fromStdString(info.name)),
                      new QStandardItem(RangeText(info)),
                      new QStandardItem(QString::fromStdString(info.description))});
  auto* list = new QTreeView(box);
  list->setRootIsDecorated(false);
  list->setHeaderHidden(true);
  list->setAllColumnsShowFocus(true);
  box->setModel(model);
  // The list gets its columns from the box's model here, so sizing them has to come after this
  // call.
  box->setView(list);
  for (int column = 0; column < 3; ++column) list->resizeColumnToContents(column);
  // The popup otherwise takes the width of the box, which would cut off the range and description
  // columns.
  list->setMinimumWidth(list->header()->length());
  box->setEditable(true);
  // Enter on a typed name must not add it to the list, which holds the catalogue's entries and
  // nothing else.
  box->setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace

TLabSourceBox::TLabSourceBox(const QString& caption, const QString& startGenerator,
                             QWidget* parent)
    : QGroupBox(caption, parent) {
  CreateControls(startGenerator);
  LayOutBox();
  ConnectHandlers();
  // Nothing was connected while CreateControls set the starting values, so their signals reached
  // no handler; these calls bring the enabled states and the range line into step with them.
  KindBtnToggled();
  WordCmbChange();
  GeneratorCmbChange(GeneratorCmb->currentText());
}

void TLabSourceBox::CreateControls(const QString& startGenerator) {
  GeneratorBtn = Named(new QRadioButton(QStringLiteral("Generator"), this), "GeneratorBtn");
  GeneratorBtn->setChecked(true);
  GeneratorCmb = Named(new QComboBox(this), "GeneratorCmb");
  // Filling comes before choosing: it makes the box editable, and setCurrentText on an editable
  // box sets the text itself.
  FillCatalogue(GeneratorCmb);
  GeneratorCmb->setCurrentText(startGenerator);
  RangeLbl = Named(new QLabel(this), "RangeLbl");
  RangeLbl->setWordWrap(true);
  // A little smaller than the desktop's font, in points like it.
  QFont small = QApplication::font();
  // A 10 point desktop font gives 9 points here.
  small.setPointSizeF(small.pointSizeF() * 0.9);
  RangeLbl->setFont(small);
  SeedLbl = Named(new QLabel(QStringLiteral("Seed"), this), "SeedLbl");
  SeedEdt = Named(new QLineEdit(this), "SeedEdt");
  SeedEdt->setPlaceholderText(QStringLiteral("from the clock"));
  // Digits alone, or nothing: a sign or an "@" cannot get into the "name@seed" text that Choice()
  // builds. The length is not limited here.
  SeedEdt->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), SeedEdt));
  SeedLbl->setBuddy(SeedEdt);

  FileBtn = Named(new QRadioButton(QStringLiteral("File"), this), "FileBtn");
  FileEdt = Named(new QLineEdit(this), "FileEdt");
  BrowseBtn = Named(new QPushButton(QStringLiteral("Browse…"), this), "BrowseBtn");
  WordLbl = Named(new QLabel(QStringLiteral("Read as"), this), "WordLbl");
  WordCmb = Named(new QComboBox(this), "WordCmb");
  // Each item carries its word size as data, and the text entry below carries 0. WordCmbChange and
  // Choice() read that data, not the index or the caption.
  for (const int bits : {8, 16, 32, 64})
    WordCmb->addItem(QStringLiteral("%1-bit words").arg(bits), bits);
  WordCmb->addItem(QStringLiteral("text, an integer a line"), 0);
  // The index counts the items in the order added above (8, 16, 32, 64, text), so it has to follow
  // a change of that order.
  WordCmb->setCurrentIndex(2);  // 32-bit words, as the runner reads files by default
  WordLbl->setBuddy(WordCmb);
  TextLbl = Named(new QLabel(QStringLiteral("Range"), this), "TextLbl");
  LowEdt = Named(new QLineEdit(this), "LowEdt");
  LowEdt->setPlaceholderText(QStringLiteral("lowest"));
  HighEdt = Named(new QLineEdit(this), "HighEdt");
  HighEdt->setPlaceholderText(QStringLiteral("highest"));
  TextLbl->setBuddy(LowEdt);

  GeneratorCmb->setToolTip(QStringLiteral("A generator of the list: type its name or pick it"));
  SeedEdt->setToolTip(QStringLiteral("The generator's seed; empty: from the clock, named in the results"));
  FileEdt->setToolTip(QStringLiteral("A file of binary words or of text lines to test"));
  BrowseBtn->setToolTip(QStringLiteral("Pick the file in a dialog"));
  WordCmb->setToolTip(QStringLiteral("How the file is read: little-endian words, or an integer a line"));
  LowEdt->setToolTip(QStringLiteral("The lowest value the text's lines can hold"));
  HighEdt->setToolTip(QStringLiteral("The highest value the text's lines can hold"));
}

void TLabSourceBox::LayOutBox() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setVerticalSpacing(3);
  grid->addWidget(GeneratorBtn, 0, 0);
  grid->addWidget(GeneratorCmb, 0, 1);
  grid->addWidget(RangeLbl, 1, 0, 1, 2);
  grid->addWidget(SeedLbl, 2, 0);
  grid->addWidget(SeedEdt, 2, 1);
  grid->addWidget(FileBtn, 3, 0);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FileEdt, 1);
  fileRow->addWidget(BrowseBtn);
  grid->addLayout(fileRow, 3, 1);
  grid->addWidget(WordLbl, 4, 0);
  grid->addWidget(WordCmb, 4, 1);
  grid->addWidget(TextLbl, 5, 0);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(LowEdt);
  rangeRow->addWidget(new QLabel(QStringLiteral(".."), this));
  rangeRow->addWidget(HighEdt);
  grid->addLayout(rangeRow, 5, 1);
  grid->setColumnStretch(1, 1);
  // The range line keeps room for two lines of description whatever the name, so that the
  // rows of the two sources stay side by side and nothing below moves.
  RangeLbl->setFixedHeight(2 * RangeLbl->fontMetrics().lineSpacing() + 2);
  // A description of one line starts at the top of the two-line space instead of floating in its
  // middle.
  RangeLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabSourceBox::ConnectHandlers() {
  // FileBtn needs no connection: radio buttons with the same parent exclude each other, so
  // choosing File unchecks GeneratorBtn and toggles it.
  connect(GeneratorBtn, &QRadioButton::toggled, this, &TLabSourceBox::KindBtnToggled);
  connect(GeneratorCmb, &QComboBox::currentTextChanged, this,
          &TLabSourceBox::GeneratorCmbChange);
  connect(BrowseBtn, &QPushButton::clicked, this, &TLabSourceBox::BrowseBtnClick);
  connect(WordCmb, &QComboBox::currentIndexChanged, this, &TLabSourceBox::WordCmbChange);
}

// The casts give the braced lists a single element type. The range fields depend on the kind as
// well as on the reading format, hence the call to WordCmbChange at the end.
void TLabSourceBox::KindBtnToggled() {
  const bool generator = GeneratorBtn->isChecked();
  for (QWidget* control : {static_cast<QWidget*>(GeneratorCmb), static_cast<QWidget*>(SeedEdt),
                           static_cast<QWidget*>(RangeLbl), static_cast<QWidget*>(SeedLbl)})
    control->setEnabled(generator);
  for (QWidget* control : {static_cast<QWidget*>(FileEdt), static_cast<QWidget*>(BrowseBtn),
                           static_cast<QWidget*>(WordLbl), static_cast<QWidget*>(WordCmb)})
    control->setEnabled(!generator);
  WordCmbChange();
}

// Runs at each change of the text, so a half-typed name passes through here as unknown; that is
// shown, not refused. The name is trimmed as in Choice(), so both look up the same one.
void TLabSourceBox::GeneratorCmbChange(const QString& name) {
  const TGeneratorInfo* info = FindGenerator(name.trimmed().toStdString());
  RangeLbl->setText(info == nullptr
                        ? QStringLiteral("not a generator of the list")
                        : RangeText(*info) + QStringLiteral(": ") +
                              QString::fromStdString(info->description));
  // The label has a fixed height of two lines; the tooltip shows a longer description whole.
  RangeLbl->setToolTip(RangeLbl->text());
}

void TLabSourceBox::BrowseBtnClick() {
  // The dialog starts from the file already named; cancelling returns an empty path and changes
  // nothing.
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Source file"), FileEdt->text());
  if (path.isEmpty()) return;
  FileEdt->setText(path);
  FileBtn->setChecked(true);
}

void TLabSourceBox::WordCmbChange() {
  // Both conditions count: with "text" still selected but Generator chosen, the range fields stay
  // disabled.
  const bool text = FileBtn->isChecked() && WordCmb->currentData().toInt() == 0;
  for (QWidget* control : {static_cast<QWidget*>(TextLbl), static_cast<QWidget*>(LowEdt),
                           static_cast<QWidget*>(HighEdt)})
    control->setEnabled(text);
}

QWidget* TLabSourceBox::SourceField() const {
  return GeneratorBtn->isChecked() ? static_cast<QWidget*>(GeneratorCmb) : FileEdt;
}

// The field moves ahead of the checks: first the name of the generator or file, then the seed or
// the text's range, so that whatever throws finds it on the right control. It is set on success
// too, so a caller cannot take a non-null field as a sign of failure.
TLabSourceChoice TLabSourceBox::Choice(QWidget*& field) const {
  TLabSourceChoice choice;
  field = SourceField();
  if (GeneratorBtn->isChecked()) {
    const std::string name = GeneratorCmb->currentText().trimmed().toStdString();
    const std::string seed = SeedEdt->text().trimmed().toStdString();
    if (FindGenerator(name) == nullptr)
      throw TLabArgumentError(title().toStdString() + ": \"" + name +
                              "\" is not a generator of the list; pick one from it");
    // The name has passed, so an exception from parsing the seed is about this control.
    field = SeedEdt;
    if (seed.empty()) {
      choice.spec = {TSourceSpec::TKind::Generator, GeneratorNamed(name).name, std::nullopt};
    } else {
      // The seed goes through the parser of written source specs: "mt19937" with seed "2" becomes
      // "mt19937@2".
      choice.spec = ParseSourceSpec(name + "@" + seed);
    }
    return choice;
  }
  // Not trimmed, unlike the other texts, since blanks can belong to a file name.
  std::string path = FileEdt->text().toStdString();
  if (path.empty()) throw TLabArgumentError(title().toStdString() + ": choose a file");
  if (path == "-") path = "./-";  // a file of that name, never standard input
  choice.spec = {TSourceSpec::TKind::Stream, path, std::nullopt};
  const int bits = WordCmb->currentData().toInt();
  if (bits != 0) {
    choice.format.wordBits = bits;
    return choice;
  }
  field = LowEdt;
  const std::optional<TInt128> lo = ParseInteger64(LowEdt->text().trimmed().toStdString());
  const std::optional<TInt128> hi = ParseInteger64(HighEdt->text().trimmed().toStdString());
  // The count of values is one more than the difference, so a difference of 2^64 - 1 is the
  // largest allowed: -2^63 to 2^63 - 1 just passes. The subtraction is done in 128 bits, where it
  // cannot overflow as it would in 64. The tests for missing numbers come first because the later
  // ones dereference both.
  if (!lo || !hi || *lo > *hi || *hi - *lo > TInt128(~uint64_t{0}))
    throw TLabArgumentError(title().toStdString() +
                            ": the text's range takes two integers of 64 bits, the lowest "
                            "not above the highest, at most 2^64 values");
  choice.format.text = true;
  choice.format.lo = *lo;
  choice.format.hi = *hi;
  return choice;
}
