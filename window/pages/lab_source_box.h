#pragma once
// One source of the lab page: a generator of the catalogue with its seed, or a file with the
// way it is read.

#include <QGroupBox>

#include "lab/sources.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A source as the page reads it: what to open and how streams are read.
struct TLabSourceChoice {
  TSourceSpec spec;
  TStreamFormat format;
};

class TLabSourceBox : public QGroupBox {
  Q_OBJECT

 public:
  // Titled caption, with the generator startGenerator chosen.
  TLabSourceBox(const QString& caption, const QString& startGenerator, QWidget* parent);

  QRadioButton* GeneratorBtn;
  QComboBox* GeneratorCmb;  // editable; its list shows each name's range and description
  QLabel* RangeLbl;         // the range and description of the name in GeneratorCmb
  QLabel* SeedLbl;
  QLineEdit* SeedEdt;       // empty: the clock
  QRadioButton* FileBtn;
  QLineEdit* FileEdt;
  QPushButton* BrowseBtn;
  QLabel* WordLbl;
  QComboBox* WordCmb;       // binary words of 8, 16, 32 or 64 bits, or text lines
  QLabel* TextLbl;
  QLineEdit* LowEdt;        // the text's range LOW ... HIGH
  QLineEdit* HighEdt;

  // The source chosen, as the runner would take it. A generator without a seed has none
  // here: the run takes it from the clock. Throws TLabArgumentError naming what is wrong, with
  // field set to the control it is about.
  TLabSourceChoice Choice(QWidget*& field) const;
  // The control that names the source: the generator's name or the file's.
  QWidget* SourceField() const;

 public slots:
  void KindBtnToggled();                            // enables the chosen kind's boxes
  void GeneratorCmbChange(const QString& name);     // shows the name's range
  void BrowseBtnClick();                            // picks the file in a dialog
  void WordCmbChange();                             // the text range only for text

 private:
  void CreateControls(const QString& startGenerator);
  void LayOutBox();
  void ConnectHandlers();
};
