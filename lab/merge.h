#pragma once
// The parts of a run sliced over machines (test --slice K/M --format json) joined into the
// run itself, as if it had run in one piece.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lab/lab_run.h"

// One part: the JSON text and where it came from (a file name, for messages).
struct TLabPart {
  std::string name;
  std::string json;
};

// The most bytes a part of a slice of the given trials, sources and cells may take: what the
// runner writes (each trial's cells included), with room for indentation by a JSON tool.
size_t LabPartBytesMax(uint64_t sliceTrials, size_t sources, uint64_t cells);

// Reads a part from a file ("-": standard input). Throws TLabRunError when it cannot be read,
// TLabArgumentError when it is larger than any part can be, EInterrupted on Ctrl+C.
TLabPart ReadLabPart(const std::string& path);

// The run the parts are the slices of, judged anew. Each part is checked as strictly as the
// command line that wrote it: every field present once, of its type and within its range
// (integers exact), the trials' results finite and the probabilities within 0 ... 1, and
// every other field as the part's own trials give it. Throws TLabArgumentError naming the part
// and the field when one is not, when the parts belong to different runs (naming what
// differs), or when slices are missing (the first few and their count) or repeated.
TLabRun MergeLabParts(const std::vector<TLabPart>& parts);
