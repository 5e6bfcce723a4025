// Segmented mod-30 wheel sieve.

#include "primes/wheel_sieve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// One arithmetic progression of multiples of a sieving prime p: p k for the k >= p in one
// residue class prime to 30. Its members share one bit and lie p bytes apart.
struct TMultiples {
  int64_t next_byte;
  int64_t step;  // p
  uint8_t keep;  // the byte mask that clears the progression's bit
};

// The progressions of every prime from 7 up to trunc(sqrt(limit)), from p^2 on.
std::vector<TMultiples> SievingProgressions(int64_t limit) {
  int64_t root = 0;
  while ((root + 1) * (root + 1) <= limit) ++root;
  std::vector<bool> composite(static_cast<std::size_t>(root) + 1, false);
  std::vector<TMultiples> progressions;
  for (int64_t p = 2; p <= root; ++p) {
    if (composite[p]) continue;
    for (int64_t j = p * p; j <= root; j += p) composite[j] = true;
    if (p < 7) continue;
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

// Appends the numbers of the segment's bits still set, from first_byte on, that do not exceed
// limit.
void AppendSurvivors(const std::vector<uint8_t>& segment, int64_t bytes, int64_t first_byte,
                     int64_t limit, std::vector<int64_t>& primes) {
  for (int64_t i = 0; i < bytes; ++i) {
    const int64_t base = 30 * (first_byte + i);
    for (unsigned bits = segment[i]; bits != 0; bits &= bits - 1) {
      const int64_t n = base + kResidues[__builtin_ctz(bits)];
      if (n > limit) return;
      primes.push_back(n);
    }
  }
}

}  // namespace

void AppendPrimesUpTo(int64_t limit, std::vector<int64_t>& primes) {
  // pi(x) < 1.25506 x / ln x for x > 1 (Rosser and Schoenfeld).
  if (limit > 1) {
    const double x = static_cast<double>(limit);
    primes.reserve(primes.size() + static_cast<std::size_t>(1.25506 * x / std::log(x)) + 1);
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
    const int64_t end = first + bytes;
    std::fill(segment.begin(), segment.begin() + bytes, uint8_t{0xFF});
    if (first == 0) segment[0] &= static_cast<uint8_t>(~kBitOfResidue[1]);  // 1 is no prime
    for (TMultiples& m : progressions) {
      int64_t i = m.next_byte;
      for (; i < end; i += m.step) segment[i - first] &= m.keep;
      m.next_byte = i;
    }
    AppendSurvivors(segment, bytes, first, limit, primes);
  }
}
