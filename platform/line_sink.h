#pragma once
// Where the test procedures write their output: one call per line, as the line is made.

#include <functional>
#include <string>

using TLineSink = std::function<void(const std::string& line)>;
