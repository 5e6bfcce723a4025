/*
 * An integer box that separates reading its text from correcting it. validate() filters characters
 * while the text is edited, and WholeValue() alone decides what number the text is; Value(),
 * Problem() and the key and focus handlers all rely on it. Limits are applied when the focus
 * leaves, so until then Value() can lie outside them.
 */
#include "window/spin_edit.h"

#include <QApplication>
#include <QFocusEvent>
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

// Reads the text itself, since value() is held within the limits and would hide a number typed
// beyond them.
int TSpinEdit::Value() const { return valueFromText(lineEdit()->text()); }

std::optional<QString> TSpinEdit::Problem() const {
  if (WholeValue(lineEdit()->text())) return std::nullopt;
  return QStringLiteral("%1 takes a whole number from %2 to %3: \"%4\" is not one.")
      .arg(accessibleName(), locale().toString(minimum()), locale().toString(maximum()),
           lineEdit()->text());
}

bool TSpinEdit::IsDropped(QChar c) const {
  // Where the full stop groups digits, as in German, it must still get through when typed, as it
  // may begin a zero fraction.
  return c.isSpace() || (locale().groupSeparator().contains(c) && c != u'.');
}

// Exactly three digits must follow: in "5,000" the comma is dropped, in "1,5" and "5,0000" it is
// not.
bool TSpinEdit::IsGroupSeparatorAt(const QString& text, qsizetype i) const {
  if (!locale().groupSeparator().contains(text.at(i))) return false;
  for (qsizetype k = i + 1; k <= i + 3; ++k)
    if (k >= text.size() || !text.at(k).isDigit()) return false;
  return i + 4 >= text.size() || !text.at(i + 4).isDigit();
}

// Edits input and pos in place, counting the kept characters before the cursor: "5,000" with the
// cursor at 5 becomes "5000" with it at 4. Acceptable speaks of the characters alone; "1-2" or an
// empty text passes here and is turned down by WholeValue().
QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  const QString decimal = locale().decimalPoint();
  QString kept;
  int keptPos = 0;
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    // Blanks go, and a group separator before three digits; a full stop elsewhere is a
    // decimal point, whatever the locale ("100000.0").
    if (c.isSpace() || IsGroupSeparatorAt(input, i)) continue;
    if (!c.isDigit() && c != u'+' && c != u'-' && c != u'.' && !decimal.contains(c)) {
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

std::optional<int> TSpinEdit::WholeValue(const QString& text) const {
  // An optional sign and decimal digits, then a decimal separator and zeros if any. The
  // magnitude stops growing once past the int range, so any number of digits reads as the
  // nearest end of that range.
  constexpr qint64 kBeyond = qint64{std::numeric_limits<int>::max()} + 1;
  const QString digits = text.trimmed();
  const QString decimal = locale().decimalPoint();
  qsizetype i = 0;
  const bool negative = digits.startsWith(u'-');
  if (negative || digits.startsWith(u'+')) ++i;
  const qsizetype first = i;
  qint64 magnitude = 0;
  for (; i < digits.size() && digits.at(i).isDigit(); ++i) {
    const char16_t c = digits.at(i).unicode();
    // isDigit() also accepts the digits of other scripts, for which subtracting u'0' would give a
    // wrong value.
    if (c < u'0' || c > u'9') return std::nullopt;
    // "99999999999" stops at 2147483648 and is clamped to 2147483647 below; with a minus sign the
    // same magnitude is exactly the lowest int.
    magnitude = std::min(magnitude * 10 + (c - u'0'), kBeyond);
  }
  // No digit before the separator or the end: an empty text, "-" and ".5" are not numbers here.
  if (i == first) return std::nullopt;
  if (i < digits.size()) {
    // "100." and "100.0" both read as 100, while "12.5" fails at the 5.
    if (digits.mid(i, decimal.size()) != decimal && digits.at(i) != u'.') return std::nullopt;
    i += digits.at(i) == u'.' ? 1 : decimal.size();
    for (; i < digits.size(); ++i)
      if (digits.at(i) != u'0') return std::nullopt;
  }
  return static_cast<int>(std::clamp(negative ? -magnitude : magnitude,
                                     qint64{std::numeric_limits<int>::min()},
                                     qint64{std::numeric_limits<int>::max()}));
}

int TSpinEdit::valueFromText(const QString& text) const {
  return WholeValue(text).value_or(minimum());
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  // Read before the base class handles the event, because that rewrites the text with the
  // corrected value and the typed number is needed for the message.
  const std::optional<int> typed = WholeValue(lineEdit()->text());
  if (!typed) {
    // Not read as the minimum behind the user's back: the text stays for the run to refuse.
    QWidget::focusOutEvent(event);
    lineEdit()->deselect();
    return;
  }
  QSpinBox::focusOutEvent(event);
  if (*typed < minimum() || *typed > maximum())
    emit Corrected(this, QStringLiteral("%1 takes %2 to %3: %4 was brought to %5.")
                             .arg(accessibleName(), locale().toString(minimum()),
                                  locale().toString(maximum()), locale().toString(*typed),
                                  locale().toString(value())));
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // validate() would drop such a character without a sound, so the beep has to come from here. The
  // isPrint() test lets Enter and Tab through, whose texts count as spaces too.
  if (typed.size() == 1 && typed.at(0).isPrint() && IsDropped(typed.at(0))) {
    QApplication::beep();
    event->accept();
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !WholeValue(lineEdit()->text())) {
    event->ignore();  // the page's Enter runs, and refuses the text
    return;
  }
  QSpinBox::keyPressEvent(event);
}

// The order of the list decides which box is reported. A whole number beyond its box's limits is
// not refused here.
TSpinEdit* FirstRefused(std::initializer_list<TSpinEdit*> boxes) {
  for (TSpinEdit* box : boxes)
    if (box->Problem()) return box;
  return nullptr;
}
