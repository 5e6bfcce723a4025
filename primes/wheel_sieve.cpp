// Segmented mod-30 wheel sieve. The multiples of 7, 11 and 13 are copied in from a pattern
// that repeats every 7 * 11 * 13 bytes; larger primes are sieved by their progressions.

#include "primes/wheel_sieve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kSegmentBytes = kWheelSieveSegmentSpan / 30;

// The residues modulo 30 of the numbers prime to 30; bit b of byte i stands for
// 30 i + kResidues[b].
constexpr std::array<int64_t, 8> kResidues = {1, 7, 11, 13, 17, 19, 23, 29};

// The bit that stands for residue r modulo 30, for r prime to 30.
constexpr std::array<uint8_t, 30> BitOfResidue() {
  std::array<uint8_t, 30> bits{};
  for (std::size_t b = 0; b < kResidues.size(); ++b) bits[kResidues[b]] = uint8_t(1u << b);
  return bits;
}
constexpr std::array<uint8_t, 30> kBitOfResidue = BitOfResidue();

// The primes whose multiples the pattern removes, and the pattern's length in bytes.
constexpr std::array<int64_t, 3> kPatternPrimes = {7, 11, 13};
constexpr int64_t kPatternBytes = 7 * 11 * 13;

// Byte j of the pattern: the bits of the numbers 30 j ... 30 j + 29 that are multiples of
// none of the pattern primes.
constexpr std::array<uint8_t, kPatternBytes> Pattern() {
  std::array<uint8_t, kPatternBytes> pattern{};
  for (int64_t j = 0; j < kPatternBytes; ++j) {
    for (std::size_t b = 0; b < kResidues.size(); ++b) {
      const int64_t n = 30 * j + kResidues[b];
      if (n % 7 != 0 && n % 11 != 0 && n % 13 != 0) pattern[j] |= uint8_t(1u << b);
    }
  }
  return pattern;
}
constexpr std::array<uint8_t, kPatternBytes> kPattern = Pattern();

// For each byte value, the residues of its set bits in ascending order, padded with 0.
constexpr std::array<std::array<uint8_t, 8>, 256> SetResidues() {
  std::array<std::array<uint8_t, 8>, 256> residues{};
  for (std::size_t v = 0; v < 256; ++v) {
    std::size_t k = 0;
    for (std::size_t b = 0; b < 8; ++b) {
      if (v & (1u << b)) residues[v][k++] = static_cast<uint8_t>(kResidues[b]);
    }
  }
  return residues;
}
constexpr std::array<std::array<uint8_t, 8>, 256> kSetResidues = SetResidues();

// One arithmetic progression of multiples of a sieving prime p: p k for the k >= p in one
// residue class prime to 30. Its members share one bit and lie p bytes apart.
struct TMultiples {
  int64_t next_byte;
  int64_t step;  // p
  uint8_t keep;  // the byte mask that clears the progression's bit
};

// The progressions of every prime above the pattern primes up to trunc(sqrt(limit)), from
// p^2 on.
std::vector<TMultiples> SievingProgressions(int64_t limit) {
  int64_t root = 0;
  while ((root + 1) * (root + 1) <= limit) ++root;
  std::vector<bool> composite(static_cast<std::size_t>(root) + 1, false);
  std::vector<TMultiples> progressions;
  for (int64_t p = 2; p <= root; ++p) {
    if (composite[p]) continue;
    for (int64_t j = p * p; j <= root; j += p) composite[j] = true;
    if (p <= kPatternPrimes.back()) continue;
    for (const int64_t r : kResidues) {
      int64_t k = p - p % 30 + r;
      if (k < p) k += 30;
      const int64_t multiple = p * k;
      progressions.push_back(
          {multiple / 30, p, static_cast<uint8_t>(~kBitOfResidue[multiple % 30])});
    }
  }
  return progressions;
}

// Fills the segment of bytes first ... first + bytes - 1 with the pattern, then keeps the
// pattern primes themselves and drops 1.
void FillFromPattern(uint8_t* segment, int64_t first, int64_t bytes) {
  for (int64_t i = 0; i < bytes;) {
    const int64_t phase = (first + i) % kPatternBytes;
    const int64_t count = std::min(kPatternBytes - phase, bytes - i);
    std::memcpy(segment + i, kPattern.data() + phase, static_cast<std::size_t>(count));
    i += count;
  }
  if (first == 0) {
    for (const int64_t p : kPatternPrimes) segment[0] |= kBitOfResidue[p];
    segment[0] &= static_cast<uint8_t>(~kBitOfResidue[1]);
  }
}

// Clears the progressions' bits in the segment of bytes first ... first + bytes - 1 and moves
// each progression past it.
void SieveSegment(uint8_t* segment, int64_t first, int64_t bytes,
                  std::vector<TMultiples>& progressions) {
  for (TMultiples& m : progressions) {
    const int64_t step = m.step;  // locals: the byte stores could alias the progression
    const uint8_t keep = m.keep;
    int64_t i = m.next_byte - first;
    for (; i < bytes; i += step) segment[i] &= keep;
    m.next_byte = first + i;
  }
}

// Appends the numbers whose bits are still set in the segment of bytes first ...
// first + bytes - 1, in ascending order. Each byte writes eight values without a branch and
// advances by the number of its set bits.
void AppendSurvivors(const uint8_t* segment, int64_t first, int64_t bytes,
                     std::vector<int64_t>& primes) {
  std::size_t count = 0;
  for (int64_t i = 0; i < bytes; ++i) {
    count += static_cast<std::size_t>(__builtin_popcount(segment[i]));
  }
  const std::size_t old_size = primes.size();
  primes.resize(old_size + count + 8);  // room for the last byte's eight values
  int64_t* out = primes.data() + old_size;
  for (int64_t i = 0; i < bytes; ++i) {
    const int64_t base = 30 * (first + i);
    const std::array<uint8_t, 8>& residues = kSetResidues[segment[i]];
    for (std::size_t k = 0; k < 8; ++k) out[k] = base + residues[k];
    out += __builtin_popcount(segment[i]);
  }
  primes.resize(old_size + count);
}

}  // namespace

void AppendPrimesUpTo(int64_t limit, std::vector<int64_t>& primes) {
  // pi(x) < 1.25506 x / ln x for x > 1 (Rosser and Schoenfeld), plus the room of one byte.
  if (limit > 1) {
    const double x = static_cast<double>(limit);
    primes.reserve(primes.size() + static_cast<std::size_t>(1.25506 * x / std::log(x)) + 9);
  }
  for (const int64_t p : {2, 3, 5}) {
    if (p <= limit) primes.push_back(p);
  }
  if (limit < 7) return;
  std::vector<TMultiples> progressions = SievingProgressions(limit);
  const int64_t total_bytes = limit / 30 + 1;
  std::vector<uint8_t> segment(static_cast<std::size_t>(std::min(total_bytes, kSegmentBytes)));
  for (int64_t first = 0; first < total_bytes; first += kSegmentBytes) {
    const int64_t bytes = std::min(kSegmentBytes, total_bytes - first);
    FillFromPattern(segment.data(), first, bytes);
    if (first + bytes == total_bytes) {  // the bits of the last byte above limit
      for (std::size_t b = 0; b < kResidues.size(); ++b) {
        if (30 * (total_bytes - 1) + kResidues[b] > limit) {
          segment[bytes - 1] &= static_cast<uint8_t>(~(1u << b));
        }
      }
    }
    SieveSegment(segment.data(), first, bytes, progressions);
    AppendSurvivors(segment.data(), first, bytes, primes);
  }
}
