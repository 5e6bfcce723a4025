#include "window/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(int minValue, int maxValue, int startValue, QWidget* parent)
    : QSpinBox(parent) {
  setRange(minValue, maxValue);
  setValue(startValue);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int TSpinEdit::Value() const { return valueFromText(lineEdit()->text()); }

bool TSpinEdit::IsDropped(QChar c) const {
  return c.isSpace() || locale().groupSeparator().contains(c);
}

QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  const QString decimal = locale().decimalPoint();
  QString kept;
  int keptPos = 0;
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    if (IsDropped(c)) continue;
    if (!c.isDigit() && c != u'+' && c != u'-' && !decimal.contains(c)) {
      QApplication::beep();
      return QValidator::Invalid;
    }
    kept.append(c);
    if (i < pos) ++keptPos;
  }
  input = kept;
  pos = keptPos;
  return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& text) const {
  // An optional sign and decimal digits. The magnitude stops growing once past the int range,
  // so any number of digits reads as the nearest end of that range.
  constexpr qint64 kBeyond = qint64{std::numeric_limits<int>::max()} + 1;
  const QString digits = text.trimmed();
  qsizetype i = 0;
  const bool negative = digits.startsWith(u'-');
  if (negative || digits.startsWith(u'+')) ++i;
  if (i == digits.size()) return minimum();
  qint64 magnitude = 0;
  for (; i < digits.size(); ++i) {
    const char16_t c = digits.at(i).unicode();
    if (c < u'0' || c > u'9') return minimum();
    magnitude = std::min(magnitude * 10 + (c - u'0'), kBeyond);
  }
  return static_cast<int>(std::clamp(negative ? -magnitude : magnitude,
                                     qint64{std::numeric_limits<int>::min()},
                                     qint64{std::numeric_limits<int>::max()}));
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (typed.size() == 1 && typed.at(0).isPrint() && IsDropped(typed.at(0))) {
    QApplication::beep();
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}
