#pragma once
// The second page: the help text of the dice example and the button that works it out.

#include <QWidget>

#include "platform/line_sink.h"

class QPlainTextEdit;
class QPushButton;

class TDicePage : public QWidget {
  Q_OBJECT

 public:
  // The example's lines go to memo, a line at a time.
  explicit TDicePage(TLineSink memo, QWidget* parent = nullptr);

  QPlainTextEdit* Memo3;
  QPushButton* TolvaBtn;

 public slots:
  void TolvaBtnClick();  // the dice example

 private:
  TLineSink memo_;
};
