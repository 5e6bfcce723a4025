#pragma once
// What the lab's tests share: the checks of a source's range they need, the laws of occupancy,
// and a table of cells by a sample's class.

#include <cstdint>
#include <string>
#include <vector>

#include "lab/value_source.h"
#include "platform/extended.h"

// k when the range holds 2^k values; throws TLabArgumentError naming the test otherwise.
int RequireBits(const std::string& test, const TValueRange& range);

// Throws TLabArgumentError unless d bins split the range's R values equally (d divides R).
void RequireEqualBins(const std::string& test, const std::string& option, uint64_t d,
                      const TValueRange& range);

// The law of the collisions of n values thrown into d equally likely cells (a collision: a
// value falling into a cell already hit), P(c) for c = 0 ... cmax - 1 and, last,
// P(c >= cmax); cmax = n means every count, n - 1 collisions at most. By the recurrence over
// the values thrown: with j thrown and c collisions, the next collides with probability
// (j - c) / d.
std::vector<Extended> CollisionLaw(uint64_t n, uint64_t d, uint64_t cmax);

// The classes of Hamming weights of the offsets 0 ... R - 1 (k bits, R <= 2^k) used by the
// weight tests: weights within ceil(sqrt(k)) of floor(k / 2) each a class of their own, the
// tails beyond one class each; a class that no offset reaches joins the one below.
struct TWeightClasses {
  TWeightClasses(int k, TUInt128 R);
  int count;                // of classes
  std::vector<int> of;      // the class of each weight 0 ... k
  std::vector<Extended> law;  // P(class) for offsets uniform over 0 ... R - 1
};

// The bits k of offsets 0 ... R - 1: the least k with R <= 2^k (at least 1).
int OffsetBits(const TValueRange& range);

// How many of 0 ... R - 1 (R <= 2^64) have each Hamming weight 0 ... 64, by the bits of R.
std::vector<TUInt128> WeightCounts(TUInt128 R);
