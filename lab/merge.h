#pragma once
// The parts of a run sliced over machines (test --slice K/M --format json) joined into the
// run itself, as if it had run in one piece.

#include <string>
#include <vector>

#include "lab/lab_run.h"

// One part: the JSON text and where it came from (a file name, for messages).
struct TLabPart {
  std::string name;
  std::string json;
};

// The run the parts are the slices of, judged anew. Throws TLabArgumentError naming what is
// wrong when a part is not a slice, the parts belong to different runs (view, bins, trials,
// samples, level, stream format, sources or seeds differ), or slices are missing or repeated.
TLabRun MergeLabParts(const std::vector<TLabPart>& parts);
