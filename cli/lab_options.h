#pragma once
// What the lab's commands (test, battery, merge) read from their command lines alike: numbers,
// the level, how streams are read, the output format and the sources.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab/sources.h"
#include "platform/extended.h"

enum class TOutputFormat { Text, Json, Csv };

// The output format of a --format value: text, json or csv.
TOutputFormat ParseFormat(const std::string& format);

// An integer option in min ... max; TLabArgumentError naming the option and its range else.
uint64_t IntegerOption(const std::string& name, const std::string& text, uint64_t min,
                       uint64_t max);

// The two 64-bit integers of a text "A<separator>B", none for each that is not one.
using TIntegerPair = std::pair<std::optional<TInt128>, std::optional<TInt128>>;
TIntegerPair IntegerPair(const std::string& text, const std::string& separator);

// A --level value, read as the lab page reads the level (LevelFromText); TLabArgumentError else.
Extended ParseLevel(const std::string& text);

// How streams are read from --word W (empty: 32) and --text LO..HI (empty: binary words).
TStreamFormat ParseStreamFormat(const std::string& word, const std::string& text);

// One or two sources of a command: NAME@SEED, a file or -, standard input once at most.
std::vector<TSourceSpec> ParseSources(const std::string& command,
                                      const std::vector<std::string>& names);

// Opens the sources, a generator without a seed seeded from the clock (its seed printed on
// err as "seeds: NAME@SEED ..."). Throws TLabRunError when a stream cannot be opened.
std::vector<std::unique_ptr<TValueSource>> OpenSources(std::vector<TSourceSpec> specs,
                                                       const TStreamFormat& stream,
                                                       std::ostream& err);
