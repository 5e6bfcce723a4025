#pragma once
// The numbers the charts draw, as plain data: what a run hands them, per source.

#include <string>
#include <vector>

// The trials' p-values of one source, with their Kolmogorov-Smirnov distance from the uniform
// law and the p-value at which that distance occurs.
struct TPValueSource {
  std::string name;             // the legend's name, e.g. "32 bit"
  std::vector<double> pValues;  // one per trial, each in [0, 1]
  double ksDistance = 0;
  double ksPosition = 0;
};

// One trial's standardised residuals (observed - expected) / sqrt(expected), one per bin.
struct TResidualSource {
  std::string name;
  std::vector<double> residuals;
};

// The standardised residuals of pairs: B x B cells, row by row, the row being the first value's
// bin and the column the second value's.
struct TResidualGrid {
  std::string name;
  int B = 0;
  std::vector<double> residuals;  // B * B values
};
