/*
 * Runs the save dialog and keeps the chosen file's folder in QSettings, where the next dialog
 * finds it.
 */
#include "charts/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kFolderKey = QStringLiteral("save/lastFolder");

}  // namespace

QString LastSaveFolder() {
  const QString folder = QSettings().value(kFolderKey).toString();
  // The stored folder may have been deleted or unmounted since, so it is checked each time.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& fileName,
                        const QString& filter) {
  const QString path = QFileDialog::getSaveFileName(
      parent, caption, QDir(LastSaveFolder()).filePath(fileName), filter);
  // A cancelled dialog leaves the remembered folder as it was.
  if (!path.isEmpty()) QSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
  return path;
}
