#pragma once
// Where the procedures and the lab write their output: one call per line, as the line is made.

#include <functional>
#include <string>

using TLineSink = std::function<void(const std::string& line)>;
