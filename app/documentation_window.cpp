/*
 * Shows the readme in a window of its own, read from the installed file if possible and otherwise
 * from kDocumentationResource.
 */
#include "app/documentation_window.h"

#include <QFile>
#include <QFileInfo>

QString DocumentationPath() {
  const QString installed = QStringLiteral(RNGCHISQ_INSTALLED_README);
  return QFileInfo(installed).isReadable() ? installed
                                           : QString::fromLatin1(kDocumentationResource);
}

TDocumentationWindow::TDocumentationWindow(QWidget* parent) : QTextBrowser(parent) {
  // Without this flag, a widget with a parent would be drawn inside that parent.
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("rngchisq documentation"));
  setOpenExternalLinks(true);
  QFile readme(DocumentationPath());
  if (readme.open(QIODevice::ReadOnly)) setMarkdown(QString::fromUtf8(readme.readAll()));
  resize(820, 700);
}
