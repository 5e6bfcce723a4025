#pragma once
// Bit windows: bits LO..HI (0 the least significant) of each value's offset v - MIN taken as the
// value, so that the low bits of a generator can be tested on their own.

#include <memory>
#include <optional>
#include <string>

#include "lab/value_source.h"

struct TBitWindow {
  int lo = 0, hi = 0;  // 0 <= lo <= hi <= 63

  int Width() const { return hi - lo + 1; }
  std::string Text() const;  // "LO..HI"
};

// The window of a text "LO..HI", or none when it is not two integers 0 <= LO <= HI <= 63.
std::optional<TBitWindow> ParseBitWindow(const std::string& text);

// Why a source's values cannot be windowed (its range is not 2^k values, or the window reaches
// beyond its k bits), or none when they can.
std::optional<std::string> BitWindowRefusal(const TValueRange& range, const TBitWindow& window);

// The source's values through the window: 2^(HI - LO + 1) values 0 ... 2^(HI - LO + 1) - 1,
// named "NAME bits LO..HI". Throws TLabArgumentError with the refusal above. It jumps ahead
// when the source does.
std::unique_ptr<TValueSource> OpenBitWindow(std::unique_ptr<TValueSource> source,
                                            const TBitWindow& window);
