#pragma once
// A spin edit: an integer box with limits whose typed text is read as it stands.

#include <QSpinBox>

class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minValue, int maxValue, int startValue, QWidget* parent);

  // The integer in the box's text, not brought within the limits; text that is not an integer
  // reads as the minimum.
  int Value() const;

 protected:
  // Accepts digits, signs and the decimal separator as typed characters; others beep.
  QValidator::State validate(QString& input, int& pos) const override;
  // Text that is not an integer stands for the minimum; the box then brings values within the
  // limits when the focus leaves it.
  int valueFromText(const QString& text) const override;
};
