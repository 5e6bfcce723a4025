#pragma once
// How a long run is carried out: by how many workers, and where it reports its progress.

#include "parallel/progress.h"

struct TRunOptions {
  unsigned jobs = 0;                     // workers; 0: one per core, 1: the caller's thread alone
  TProgressCounter* progress = nullptr;  // told the samples and trials drawn, when given
};
