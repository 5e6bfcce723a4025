/*
 * Keeps the current message handler in a function-local static that starts as the standard error
 * writer.
 */
#include "platform/messages.h"

#include <iostream>
#include <utility>

namespace {

void WriteWarning(const std::string& text) { std::cerr << "warning: " << text << '\n'; }

TMessageHandler& CurrentHandler() {
  static TMessageHandler handler = WriteWarning;
  return handler;
}

}  // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler) {
  // Keeps the stored handler callable, since ShowMessage calls it unchecked.
  if (!handler) handler = WriteWarning;
  return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessage(const std::string& text) { CurrentHandler()(text); }
