#pragma once
// The level of a lab run as typed: the one reading that the runner and the lab page share.

#include <optional>
#include <string_view>

#include "platform/extended.h"

// The level of a decimal text, to the full precision of Extended: blanks around it, an optional
// '+', digits with an optional fraction and exponent ("0.0001", "+1e-3", ".05"); none unless
// it lies strictly between 0 and 0.5. Hexadecimal, infinities and NaN are not levels.
std::optional<Extended> LevelFromText(std::string_view text);
