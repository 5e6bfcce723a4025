/*
 * Integer box that checks only characters while the user types, and leaves it to valueFromText()
 * to make a number of the result.
 */
#include "app/spin_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

TSpinEdit::TSpinEdit(int minValue, int maxValue, int startValue, QWidget* parent)
    : QSpinBox(parent) {
  setRange(minValue, maxValue);
  setValue(startValue);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Reads the text instead of value(), so 5000 comes back as 5000 even with a maximum of 1000.
int TSpinEdit::Value() const { return valueFromText(lineEdit()->text()); }

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
  const QString decimal = locale().decimalPoint();
  for (const QChar c : input) {
    if (!c.isDigit() && c != u'+' && c != u'-' && !decimal.contains(c)) {
      QApplication::beep();
      return QValidator::Invalid;
    }
  }
  // Empty or unfinished text such as "-" passes too and later reads as the minimum.
  return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : minimum();
}
