/*
 * Carries texts given to the message handler, and exceptions from handlers, to modal boxes;
 * RunGuarded feeds the latter through ShowErrorBox.
 */
#include "window/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "platform/error_text.h"
#include "platform/messages.h"

void InstallMessageBoxes(QWidget* owner) {
  // The handler keeps the bare pointer, so owner must outlive the last message.
  SetMessageHandler([owner](const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    box.exec();
  });
}

void ShowErrorBox(QWidget* owner, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, owner);
  box.exec();
}

void RunGuarded(QWidget* owner, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    // Only std::exception and its descendants stop here.
    ShowErrorBox(owner, error.what());
  }
}
