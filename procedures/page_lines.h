#pragma once
// For tests: runs a procedure into a vector of lines with fixed '.' and ',' separators.

#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/line_sink.h"

class TPageLines {
 public:
  TPageLines() : saved_(FormatSettings) { FormatSettings = TFormatSettings{".", ","}; }
  ~TPageLines() { FormatSettings = saved_; }
  TPageLines(const TPageLines&) = delete;
  TPageLines& operator=(const TPageLines&) = delete;

  TLineSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }

  std::vector<std::string> lines;

 private:
  TFormatSettings saved_;
};
