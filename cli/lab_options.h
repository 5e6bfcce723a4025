#pragma once
// What the lab's commands (test, battery, merge) read from their command lines alike: the
// output format, the level, how streams are read and the sources. Each throws TUsageError in
// the words of the option's description.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "lab/sources.h"
#include "platform/extended.h"

enum class TOutputFormat { Text, Json, Csv };

// The specs of the options these read.
extern const TOptionSpec kFormatOption;  // --format
extern const TOptionSpec kLevelOption;   // --level
extern const TOptionSpec kWordOption;    // --word
extern const TOptionSpec kTextOption;    // --text

// The output format of --format: text (also when not given), json or csv.
TOutputFormat ReadFormat(const TCommandLine& line);

// --level, when given: a number between 0 and 0.5.
std::optional<Extended> ReadLevel(const TCommandLine& line);

// How streams are read from --word W (32 when not given) and --text LO..HI; refused when
// given and every source is a generator.
TStreamFormat ReadStreamFormat(const TCommandLine& line, const std::vector<TSourceSpec>& sources);

// One or two sources of a command: NAME@SEED, a file or -, standard input once at most.
std::vector<TSourceSpec> ReadSources(const std::string& command,
                                     const std::vector<std::string>& names);

// Opens the sources, a generator without a seed seeded from the clock (its seed printed on
// err as "seeds: NAME@SEED ..."). Throws TLabRunError when a stream cannot be opened.
std::vector<std::unique_ptr<TValueSource>> OpenSources(std::vector<TSourceSpec> specs,
                                                       const TStreamFormat& stream,
                                                       std::ostream& err);

// Runs a lab command's setup (its options read, its sources opened and checked): none when it
// went through, else the exit status, after the engine's refusal is written to err in the
// runner's words (a parameter as its option, "--bins takes ...").
std::optional<int> SetUpLabCommand(const std::function<void()>& setup, std::ostream& err);
