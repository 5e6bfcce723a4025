#pragma once
// The program's documentation in a window of its own: the README's Markdown, rendered from the
// program's resources, so it is there wherever the program is installed.

#include <QTextBrowser>

// Where the README sits in the program's resources.
inline constexpr char kDocumentationResource[] = ":/doc/README.md";

// The README the window shows: the installed one when it can be read, else the resource's.
QString DocumentationPath();

class TDocumentationWindow : public QTextBrowser {
  Q_OBJECT

 public:
  // A window of its own, over parent; hidden until shown.
  explicit TDocumentationWindow(QWidget* parent);

 protected:
  // Esc closes the window.
  void keyPressEvent(QKeyEvent* event) override;
  // The pictures shrink to the window's width.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitPictures();
};
