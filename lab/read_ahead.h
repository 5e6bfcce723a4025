#pragma once
// A source read ahead on a thread of its own, so that making the values (or bytes) of a
// generator that must be read in order overlaps with counting them.

#include <memory>

#include "lab/value_source.h"

// Reads source (which must outlive the result) ahead in blocks: its values, or its bytes when
// bytes is true (then only NextBytes may be called on the result, else only Fill). Errors of
// the source reach the reader where they arose, after the values before them.
std::unique_ptr<TValueSource> ReadAhead(TValueSource& source, bool bytes);
