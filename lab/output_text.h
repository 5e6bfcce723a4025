#pragma once
// How the lab's outputs write numbers and fields: text with the locale's separators, and the
// plain numbers and quoted fields of CSV.

#include <cstdint>
#include <string>

#include "platform/extended.h"

// A probability: fixed with six decimals from 0.0001 up, else a mantissa and an exponent.
std::string ProbabilityText(Extended p);

// A count with thousands separators.
std::string CountText(uint64_t n);

// The text padded with blanks to width, on the left (right-aligned) or, with left, the right.
std::string Padded(const std::string& text, size_t width, bool left = false);

// A chi-square statistic with two decimals and thousands separators ("inf" when infinite).
std::string ChiSquareText(Extended x);

// A number as JSON and CSV carry it: the shortest text that reads back as the same double.
std::string PlainNumber(Extended value);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
