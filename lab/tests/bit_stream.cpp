/*
 * Packs k-bit values into 64-bit words, first bit highest, and copies bit ranges out of such words
 * from any starting bit.
 */
#include "lab/tests/bit_stream.h"

#include "lab/value_source.h"

void PackBits(const uint64_t* values, int k, uint64_t bits, uint64_t* words) {
  const uint64_t n = (bits + 63) / 64, count = ValuesForBits(bits, k);
  const uint64_t mask = k == 64 ? ~uint64_t{0} : (uint64_t{1} << k) - 1;
  TUInt128 pending = 0;  // its low `held` bits are the stream's next ones
  int held = 0;
  uint64_t w = 0;
  for (uint64_t j = 0; j < count; ++j) {
    // At most 63 bits are held here, so k up to 64 fits in 128. With k = 24 the third value makes
    // 72: 64 go out, 8 stay.
    pending = (pending << k) | (values[j] & mask);
    held += k;
    if (held >= 64) {
      held -= 64;
      if (w < n) words[w++] = static_cast<uint64_t>(pending >> held);
      pending &= (TUInt128{1} << held) - 1;
    }
  }
  if (held > 0 && w < n) words[w++] = static_cast<uint64_t>(pending << (64 - held));
  if (bits % 64 != 0) words[n - 1] &= ~uint64_t{0} << (64 - bits % 64);
}

void CopyBits(const uint64_t* words, uint64_t from, uint64_t count, uint64_t* out) {
  const uint64_t first = from / 64, lastWord = (from + count - 1) / 64;
  const unsigned shift = static_cast<unsigned>(from % 64);
  const uint64_t n = (count + 63) / 64;
  for (uint64_t i = 0; i < n; ++i) {
    uint64_t word = words[first + i] << shift;
    // A shift by 64 would be undefined, hence the test for 0; words past the range are not read.
    if (shift != 0 && first + i + 1 <= lastWord) word |= words[first + i + 1] >> (64 - shift);
    out[i] = word;
  }
  if (count % 64 != 0) out[n - 1] &= ~uint64_t{0} << (64 - count % 64);
}
