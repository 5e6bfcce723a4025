#pragma once
// The first page: the help text of the one-sample chi-square routine and the button that
// replays its textbook demonstration.

#include <QWidget>

#include "platform/line_sink.h"

class QPlainTextEdit;
class QPushButton;

class TDemoPage : public QWidget {
  Q_OBJECT

 public:
  // The demonstration's lines go to memo, a line at a time.
  explicit TDemoPage(TLineSink memo, QWidget* parent = nullptr);

  QPlainTextEdit* Memo4;
  QPushButton* CHSQDemoBtn;

 public slots:
  void CHSQDemoBtnClick();  // the chi-square demonstration
  void Memo4Change();       // nothing

 private:
  TLineSink memo_;
};
