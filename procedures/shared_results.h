#pragma once
// The chi-square results shared by the pages: written by each run, they hold the last trial's
// values until the next run.

#include "platform/extended.h"

extern Extended ResultDF;       // degrees of freedom (every page)
extern Extended ResultChiSq;    // chi-square (demo; 32-bit side of the generator tests)
extern Extended ResultProb;     // probability (demo; 32-bit side of the generator tests)
extern Extended ResultChiSq64;  // chi-square of the 64-bit side
extern Extended ResultProb64;   // probability of the 64-bit side
