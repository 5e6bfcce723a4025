#include "window/documentation_window.h"

#include <QFile>
#include <QFileInfo>

QString DocumentationPath() {
  const QString installed = QStringLiteral(RNGCHISQ_INSTALLED_README);
  return QFileInfo(installed).isReadable() ? installed
                                           : QString::fromLatin1(kDocumentationResource);
}

TDocumentationWindow::TDocumentationWindow(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("rngchisq documentation"));
  setOpenExternalLinks(true);
  const QString path = DocumentationPath();
  // The README's pictures are found beside it, or in the resources.
  setSearchPaths({QFileInfo(path).absolutePath(), QStringLiteral(":/doc")});
  QFile readme(path);
  if (readme.open(QIODevice::ReadOnly)) setMarkdown(QString::fromUtf8(readme.readAll()));
  resize(820, 700);
}
