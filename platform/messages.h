#pragma once
// The modal message box behind ShowMessage: the text alone with an OK button. The window, the
// headless runner and the tests each install their own handler.

#include <functional>
#include <string>

using TMessageHandler = std::function<void(const std::string& text)>;

// Installs the handler that shows messages and returns the one it replaces. An empty handler
// restores the default, which writes "warning: TEXT" to standard error.
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Shows a message and returns when the user has dismissed it.
void ShowMessage(const std::string& text);
