#pragma once
// The one-sample chi-square test of observed bin counts against expected counts.
// These are the fixed routines the first pages print with: their results stay as they are,
// bit for bit (the lab judges with chi_square_tail.h and second_level.h).

#include <cstdint>
#include <vector>

#include "platform/extended.h"

// A dynamic, zero-based array of extended values.
using bExtArray = std::vector<Extended>;

// Exactly ten extended values, indexed 1 to 10, passed by value.
class TExt10Array {
 public:
  Extended& operator[](int i) { return values_[i - 1]; }
  const Extended& operator[](int i) const { return values_[i - 1]; }

 private:
  Extended values_[10] = {};
};

// Chi-square of bins 1 .. nbins of two ten-value arrays. df := nbins - 1 - knstrn (32-bit
// arithmetic), chsq := sum of (observed - expected)^2 / expected, prob := GAMMQ(df/2, chsq/2).
// An expected count not above 0 warns "pause in CHSONE - bad expected number" and is used all
// the same; a zero one raises the division error with df and the partial sum already stored,
// and so does a difference, square, term or sum that overflows (EOverflow).
// More than ten bins is a range error.
void CHSONE(TExt10Array bins, TExt10Array ebins, int32_t nbins, int32_t knstrn, Extended& df,
            Extended& chsq, Extended& prob);

// As CHSONE over every element of the observed array (index 0 on), whatever nbins is; nbins
// sets only the degrees of freedom. Its warning reads "Pause in CHSONE - bad expected number".
// An expected array shorter than the observed one is a range error at the first missing bin.
void ChsOneArr(const bExtArray& bins, const bExtArray& ebins, int32_t nbins, int32_t knstrn,
               Extended& df, Extended& chsq, Extended& prob);
