#pragma once
// A spin edit: an integer box with limits whose typed text is read as it stands.

#include <QSpinBox>

class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minValue, int maxValue, int startValue, QWidget* parent);

  // The integer in the box's text, not brought within the limits; text that is not an integer
  // reads as the minimum, an integer beyond the int range as the nearest end of that range.
  int Value() const;

 protected:
  // Accepts digits, signs and the decimal separator; blanks and the locale's group separator
  // (pasted text such as " 5000 " or "5,000") are dropped. Other text is refused with a beep.
  QValidator::State validate(QString& input, int& pos) const override;
  // Text that is not an integer stands for the minimum; the box then brings values within the
  // limits when the focus leaves it.
  int valueFromText(const QString& text) const override;
  // A typed blank or group separator beeps, as any other refused character does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether c is dropped from the box's text: a blank or the locale's group separator.
  bool IsDropped(QChar c) const;
};
