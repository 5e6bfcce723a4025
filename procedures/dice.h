#pragma once
// The dice example: the sums of two dice thrown 144 times against fair dice, beside a set that
// fits far too badly and one that fits suspiciously well.

#include "platform/line_sink.h"

// Runs the three tests and writes the 20-line block; ResultDF holds 10 afterwards.
void TolvaExample(const TLineSink& out);
