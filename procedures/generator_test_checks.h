#pragma once
// For tests: reading the detail blocks of the digit and quantile tests back.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The four numbers of a bin line: 32-bit expected, 32-bit observed, 64-bit expected, observed.
struct TBinLine {
  long expected32, observed32, expected64, observed64;
};

inline TBinLine ParseBinLine(const std::string& line) {
  std::istringstream in(line);
  TBinLine b{};
  in >> b.expected32 >> b.observed32 >> b.expected64 >> b.observed64;
  return b;
}

// The bin lines of trial t's detail, where the detail has `headerLines` heading lines.
inline std::vector<TBinLine> TrialBins(const std::vector<std::string>& lines, int blockLines,
                                       int t, int headerLines, int bins) {
  std::vector<TBinLine> result;
  const int first = (t - 1) * blockLines + 2 + headerLines;
  for (int j = 0; j < bins; ++j) result.push_back(ParseBinLine(lines.at(first + j)));
  return result;
}

// The value after the first ':' or two blanks in a result line such as
// "32 bit Chi-squared:    12.3456,    Probability     0.1234": {chi-square, probability}.
inline std::pair<std::string, std::string> ResultValues(const std::string& line) {
  const size_t comma = line.find(',');
  const size_t probability = line.find("Probability");
  std::istringstream chi(line.substr(19, comma - 19));
  std::istringstream prob(line.substr(probability + 11));
  std::string a, b;
  chi >> a;
  prob >> b;
  return {a, b};
}
