#pragma once
// Test helpers that drive popup menus and modal dialogs from inside the event loop showing them.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

// Acts once on the first visible top-level widget of type W, from inside the event loop that
// shows it (a popup menu's or a modal dialog's).
template <class W>
class TWhenShown : public QObject {
 public:
  explicit TWhenShown(std::function<void(W*)> act) : act_(std::move(act)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* shown = qobject_cast<W*>(widget);
        if (shown == nullptr || !shown->isVisible()) continue;
        timer_.stop();
        act_(shown);
        return;
      }
    });
    timer_.start(10);
  }

  bool Acted() const { return !timer_.isActive(); }

 private:
  std::function<void(W*)> act_;
  QTimer timer_;
};

// Closes every modal message box as it appears, keeping its text and icon.
class TBoxCloser : public QObject {
 public:
  TBoxCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        texts.append(box->text());
        icons.append(box->icon());
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer_.start(10);
  }

  QStringList texts;
  QList<QMessageBox::Icon> icons;

 private:
  QTimer timer_;
};

// Clicks the menu's entry of that text.
inline void ClickMenuEntry(QMenu* menu, const QString& entry) {
  const QList<QAction*> actions = menu->actions();
  const auto action = std::find_if(actions.begin(), actions.end(),
                                   [&entry](QAction* a) { return a->text() == entry; });
  QVERIFY2(action != actions.end(), qPrintable(entry));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*action).center());
}

// Puts the path into a file dialog's name box and presses Return there.
inline void EnterFileName(QFileDialog* dialog, const QString& path) {
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(name != nullptr);
  name->setText(path);
  QTest::keyClick(name, Qt::Key_Return);
}

// Makes the window the active one and waits until it is. Asks again while it is not: without a
// window manager the X server drops a focus request that races a dialog's closing, which a loaded
// machine makes likely.
inline bool ActivateWindow(QWidget* window) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    QCoreApplication::processEvents();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (QTest::qWaitForWindowActive(window, 2000)) return true;
  }
  return false;
}

// Sends widget the context menu event of a right click at the point.
inline void RightClick(QWidget* widget, QPoint at) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
}
