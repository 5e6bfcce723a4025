#pragma once
// The third page: the platform's 32-bit generator and the program's 64-bit generator side by
// side, by the distribution of single digits and of values over equal bins of their range.

#include <QWidget>
#include <initializer_list>

#include "platform/line_sink.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TChartsWindow;
class TSpinEdit;

class TDistributionsPage : public QWidget {
  Q_OBJECT

 public:
  // The runs' lines go to memo, a line at a time; after each run charts shows its p-values.
  TDistributionsPage(TLineSink memo, TChartsWindow* charts, QWidget* parent = nullptr);

  QPlainTextEdit* Memo2;
  QPushButton* DigitsBtn;
  QPushButton* DecilesBtn;
  QLabel* Label3;
  TSpinEdit* TrialsEdt;
  QLabel* Label4;
  TSpinEdit* SamplesEdt;
  QLabel* Label2;
  TSpinEdit* QuantilesEdt;

 public slots:
  void DigitsBtnClick();   // the single-digit distribution test
  void DecilesBtnClick();  // the quantile distribution test

 signals:
  // A box's text is not a whole number: the run is refused.
  void InputProblem(QWidget* field, const QString& message);

 private:
  // Whether the boxes hold whole numbers; says what is wrong otherwise.
  bool InputsAreWhole(std::initializer_list<TSpinEdit*> boxes);

  TLineSink memo_;
  TChartsWindow* charts_;
};
