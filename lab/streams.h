#pragma once
// Streams under test: a binary file or standard input ("-") read once, in large blocks and
// without seeking, so a pipe serves as well as a file.

#include <cstdint>
#include <memory>
#include <string>

#include "lab/value_source.h"

// Little-endian words of wordBits (8, 16, 32 or 64) bits; values 0 ... 2^wordBits - 1. A
// trailing part of a word is not a value, but NextBytes hands out every byte of the stream.
// Throws TLabRunError when the file cannot be opened.
std::unique_ptr<TValueSource> OpenBinaryStream(const std::string& path, int wordBits);

// One integer per line in lo ... hi; blank lines and spaces around a number are skipped. A
// line that is not an integer in range throws TLabRunError naming its number and text.
std::unique_ptr<TValueSource> OpenTextStream(const std::string& path, TInt128 lo, TInt128 hi);
