/*
 * Writes a text through QSaveFile, which works on a temporary file until commit().
 */
#include "window/save_text.h"

#include <QSaveFile>
#include <stdexcept>

void SaveText(const QString& path, const QString& text, const QString& what) {
  QSaveFile file(path);
  // The chain stops at the first failing step; without a successful commit() the old file stays as
  // it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
    throw std::runtime_error(QStringLiteral("Could not save the %1 to %2: %3")
                                 .arg(what, path, file.errorString())
                                 .toStdString());
}
