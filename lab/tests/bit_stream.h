#pragma once
// The bits of successive k-bit values as one stream, each value's bits most significant first:
// the stream's bit i is bit 63 - i % 64 of word i / 64.

#include <cstdint>

// The values needed for `bits` bits of k-bit values.
inline uint64_t ValuesForBits(uint64_t bits, int k) { return (bits + k - 1) / k; }

// Packs the first `bits` bits of the values into words (ceil(bits / 64) of them, the last one
// padded with zeros).
void PackBits(const uint64_t* values, int k, uint64_t bits, uint64_t* words);

// Copies count bits of a packed stream from bit `from` into out (ceil(count / 64) words, the
// last one padded with zeros).
void CopyBits(const uint64_t* words, uint64_t from, uint64_t count, uint64_t* out);
