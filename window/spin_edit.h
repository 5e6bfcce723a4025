#pragma once
// A spin edit: an integer box with limits whose typed text is read as it stands.

#include <QSpinBox>
#include <initializer_list>
#include <optional>

class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minValue, int maxValue, int startValue, QWidget* parent);

  // The integer in the box's text, not brought within the limits. A zero fraction ("100000.0")
  // reads as the integer; other text that is not an integer reads as the minimum, but then
  // Problem() says so; an integer beyond the int range reads as the nearest end of that range.
  int Value() const;

  // What is wrong with the text, for the user, when it is not a whole number: the caller refuses
  // the run instead of reading the minimum. The box's accessible name names it.
  std::optional<QString> Problem() const;

 signals:
  // The box has brought a value beyond its limits to the nearest limit, as the focus left it.
  void Corrected(QWidget* box, const QString& message);

 protected:
  // Accepts digits, signs, a full stop and the decimal separator; blanks and the locale's group
  // separator before three digits (pasted text such as " 5000 " or "5,000") are dropped. Other
  // text is refused with a beep.
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
  // A typed blank or group separator beeps, as any other refused character does. Enter on a
  // text that is not a whole number leaves the text as it is, for the run to refuse.
  void keyPressEvent(QKeyEvent* event) override;
  // Brings a whole number within the limits and says so; leaves other text as typed.
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Whether a typed c beeps: a blank, or the locale's group separator unless a full stop.
  bool IsDropped(QChar c) const;
  // Whether text's character at i is a group separator before three digits, dropped.
  bool IsGroupSeparatorAt(const QString& text, qsizetype i) const;
  // The integer of the text, a zero fraction allowed; none for other text.
  std::optional<int> WholeValue(const QString& text) const;
};

// The first of the boxes whose text is not a whole number, or none.
TSpinEdit* FirstRefused(std::initializer_list<TSpinEdit*> boxes);
