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

// Reads a source's name: "-" is standard input and a name with '/' a path; NAME@SEED and NAME
// are a generator of the catalogue (letters in any case; a file of the same name must be
// written ./NAME); any other name an existing file or one with a '.'. Throws TLabArgumentError
// for a bad seed, a name of both a generator and a file, and a name of neither (naming the
// nearest generators).
TSourceSpec ParseSourceSpec(const std::string& text);

// A generator's seed from the clock when it has none, within the generator's seeds.
TSourceSpec WithClockSeed(TSourceSpec spec);

// Opens the source: TLabRunError when a stream cannot be opened.
std::unique_ptr<TValueSource> OpenSource(const TSourceSpec& spec, const TStreamFormat& format);
