/*
 * Copies the system locale's separators into the shared FormatSettings as UTF-8, where one may
 * take several bytes.
 */
#include "startup/locale_settings.h"

#include <QLocale>

#include "platform/format.h"

void LoadLocaleSeparators() {
  const QLocale locale = QLocale::system();
  FormatSettings.DecimalSeparator = locale.decimalPoint().toStdString();
  FormatSettings.ThousandSeparator = locale.groupSeparator().toStdString();
}
