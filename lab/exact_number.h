#pragma once
// Extended values as text that reads back to the same value, for the parts of a sliced run.

#include <optional>
#include <string>

#include "platform/extended.h"

// The value in hexadecimal floating point ("0x1.8p+3"): every bit of the significand.
std::string ExactNumberText(Extended value);

// The value of such a text (also of a decimal one), or none when it is not a number.
std::optional<Extended> ParseExactNumber(const std::string& text);
