#pragma once
// A source as the command line names it: "-" is standard input, NAME@SEED or a catalogue name
// alone a generator, anything else a path.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lab/value_source.h"

struct TSourceSpec {
  enum class TKind { Generator, Stream };
  TKind kind = TKind::Stream;
  std::string text;              // the generator's name, or the path ("-": standard input)
  std::optional<uint64_t> seed;  // a generator's seed; none: from the clock
};

// The range LO..HI of a text stream: two 64-bit integers with LO < HI (a range of one value
// tests nothing) and at most 2^64 values; none when the text is not one.
std::optional<TStreamFormat> ParseTextRange(const std::string& text);

// Reads a source's name. A name with '@' or without '/' and '.' that is not a path of an
// existing file must be a catalogue name: otherwise TLabArgumentError names the nearest ones.
// A seed must be decimal and within the generator's seeds.
TSourceSpec ParseSourceSpec(const std::string& text);

// A generator's seed from the clock when it has none, within the generator's seeds.
TSourceSpec WithClockSeed(TSourceSpec spec);

// Opens the source: TLabRunError when a stream cannot be opened.
std::unique_ptr<TValueSource> OpenSource(const TSourceSpec& spec, const TStreamFormat& format);
