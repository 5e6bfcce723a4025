/*
 * Shows a Markdown README in a text browser window and keeps its pictures within the window's
 * width. The constructor picks the README, sets the paths for its pictures, loads the text and
 * sizes the window; from then on each resize fits the pictures again. Fitting works from the
 * pictures' natural sizes, so repeated resizing does not add up rounding or shrinkage.
 */
#include "window/documentation_window.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <algorithm>
#include <utility>
#include <vector>

// The installed path is fixed when the program is built; readability is tested at each call, so a
// README that is absent or unreadable falls back to the resource.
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
  // If the file does not open, the window stays empty but still works.
  if (readme.open(QIODevice::ReadOnly)) setMarkdown(QString::fromUtf8(readme.readAll()));
  resize(920, 700);
  FitPictures();
}

void TDocumentationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QTextBrowser::keyPressEvent(event);
}

void TDocumentationWindow::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  FitPictures();
}

void TDocumentationWindow::FitPictures() {
  // The scroll bar's width is taken off even while the bar is hidden, so the pictures still fit if
  // it appears.
  const qreal room = viewport()->width() - 2 * document()->documentMargin() -
                     verticalScrollBar()->sizeHint().width();
  // The pictures first, then their new sizes: the document changes under a walk over it.
  std::vector<std::pair<QTextFragment, QTextImageFormat>> pictures;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictures.emplace_back(it.fragment(), it.fragment().charFormat().toImageFormat());
  for (auto& [fragment, format] : pictures) {
    // A relative picture name is looked up in the search paths set by the constructor.
    const QImage image =
        document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    if (image.isNull()) continue;
    // Never wider than the natural width, and never squeezed below 50 pixels unless the picture
    // itself is narrower. With room 876, a picture of 1200 x 600 becomes 876 x 438; in a wider
    // window it grows back, up to 1200.
    const qreal width = std::min<qreal>(image.width(), std::max<qreal>(room, 50));
    // An unchanged width needs no edit, which spares the document a new layout.
    if (format.width() == width) continue;
    format.setWidth(width);
    format.setHeight(width * image.height() / image.width());
    QTextCursor cursor(document());
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
}
