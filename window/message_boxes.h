#pragma once
// The window's modal boxes: warnings of the numerical routines and the error box for an
// exception that ends a handler.

#include <functional>
#include <string>

class QWidget;

// Makes ShowMessage open a modal box with the text and an OK button over owner.
void InstallMessageBoxes(QWidget* owner);

// Shows the error box: the message with a full stop added when it lacks one.
void ShowErrorBox(QWidget* owner, const std::string& message);

// Runs a handler's body; an exception that leaves it is shown in the error box over owner.
void RunGuarded(QWidget* owner, const std::function<void()>& body);
