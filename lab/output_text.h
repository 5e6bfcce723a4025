#pragma once
// How the lab's outputs write numbers and fields: text with the locale's separators, and the
// plain numbers and quoted fields of CSV.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/extended.h"

// A probability: fixed with six decimals from 0.0001 up, else a mantissa and an exponent.
std::string ProbabilityText(Extended p);

// A count with thousands separators.
std::string CountText(uint64_t n);

// The text padded with blanks to width, on the left (right-aligned) or, with left, the right.
std::string Padded(const std::string& text, size_t width, bool left = false);

// A chi-square statistic with two decimals and thousands separators ("inf" when infinite).
std::string ChiSquareText(Extended x);

// Whether a value lies beyond a double's range: infinite (A^2 of a p-value of 0), or nonzero
// and below 2.2e-308 (a p-value far in the tail).
bool BeyondDouble(Extended value);

// A number as JSON and CSV carry it: the shortest text that reads back as the same double, and
// beyond a double's range text that reads back as the Extended ("4.26e-402", "inf").
std::string PlainNumber(Extended value);

// A number in JSON: a number, or the text of PlainNumber beyond a double's range.
nlohmann::json JsonNumber(Extended value);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
