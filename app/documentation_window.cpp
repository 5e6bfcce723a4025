#include "app/documentation_window.h"

#include <QFile>

TDocumentationWindow::TDocumentationWindow(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("rngchisq documentation"));
  setOpenExternalLinks(true);
  QFile readme(QString::fromLatin1(kDocumentationResource));
  if (readme.open(QIODevice::ReadOnly)) setMarkdown(QString::fromUtf8(readme.readAll()));
  resize(820, 700);
}
