#pragma once
// For tests: records every ShowMessage text while it lives, then restores the previous handler.

#include <string>
#include <vector>

#include "platform/messages.h"

class TMessageRecorder {
 public:
  TMessageRecorder()
      : previous_(SetMessageHandler([this](const std::string& text) { texts.push_back(text); })) {}
  ~TMessageRecorder() { SetMessageHandler(previous_); }
  TMessageRecorder(const TMessageRecorder&) = delete;
  TMessageRecorder& operator=(const TMessageRecorder&) = delete;

  std::vector<std::string> texts;

 private:
  TMessageHandler previous_;
};
