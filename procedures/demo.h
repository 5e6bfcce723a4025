#pragma once
// The chi-square demonstration: 2000 exponential deviates from the demo generator (seed -15)
// in ten bins of width 0.3 against the exponential law, ten degrees of freedom.

#include "platform/line_sink.h"

// Runs the demonstration and writes its 16 lines; ResultDF, ResultChiSq and ResultProb hold
// its results afterwards.
void ChiSquaredDemo(const TLineSink& out);
