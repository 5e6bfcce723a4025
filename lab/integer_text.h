#pragma once
// Decimal integers of 64 bits, signed or unsigned, held in 128 bits.

#include <optional>
#include <string>
#include <string_view>

#include "lab/value_source.h"

// The integer of a decimal text: -2^63 ... 2^64 - 1, an optional sign, nothing else.
std::optional<TInt128> ParseInteger64(std::string_view text);

// The decimal text of an integer.
std::string IntegerText(TInt128 value);
