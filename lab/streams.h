#pragma once
// Streams under test: a binary file or standard input ("-") read once, in large blocks and
// without seeking, so a pipe serves as well as a file. A stop request (Ctrl+C) ends a wait for
// input with EInterrupted.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lab/value_source.h"

// The bytes a stream reads at once.
inline constexpr size_t kStreamBlockBytes = size_t{1} << 20;

// The longest line of a text stream, spaces included, newline not: far more than any integer
// of 64 bits needs, so a longer line is refused where it reaches this length.
inline constexpr size_t kMaxTextLine = 4096;

// How messages name a stream: "standard input" for "-", else the path with its control
// characters escaped.
std::string StreamMessageName(const std::string& path);

// Little-endian words of wordBits (8, 16, 32 or 64) bits; values 0 ... 2^wordBits - 1. A
// trailing part of a word is not a value, but NextBytes hands out every byte of the stream.
// Throws TLabRunError when the file cannot be opened.
std::unique_ptr<TValueSource> OpenBinaryStream(const std::string& path, int wordBits);

// One integer per line in lo ... hi; blank lines and spaces around a number are skipped. A
// line that is not an integer in range, or longer than kMaxTextLine, throws TLabRunError
// naming its number (and its text).
std::unique_ptr<TValueSource> OpenTextStream(const std::string& path, TInt128 lo, TInt128 hi);

// The whole of a file or of standard input ("-"), none when it holds more than the limit,
// which is asked anew with the text read so far after each block, so that it may shrink once
// the text's beginning tells how long it can be. Throws TLabRunError when it cannot be read.
std::optional<std::string> ReadWholeStream(
    const std::string& path, const std::function<size_t(const std::string& soFar)>& limit);
