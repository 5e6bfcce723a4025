#include "lab/tests/complexity_law.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using TWords = std::vector<uint64_t>;

// The words of bits from bit `from` on (bit i of the result is bit from + i), n of them.
void WindowAt(const TWords& w, uint64_t from, size_t n, uint64_t* out) {
  const size_t first = from / 64;
  const unsigned shift = static_cast<unsigned>(from % 64);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = first + i;
    uint64_t word = at < w.size() ? w[at] >> shift : 0;
    if (shift != 0 && at + 1 < w.size()) word |= w[at + 1] << (64 - shift);
    out[i] = word;
  }
}

// target ^= source << shift (bits counted from the low end), within target's words.
void XorShifted(TWords& target, const TWords& source, uint64_t shift) {
  const size_t words = shift / 64;
  const unsigned bits = static_cast<unsigned>(shift % 64);
  for (size_t i = target.size(); i-- > words;) {
    const size_t from = i - words;
    uint64_t word = source[from] << bits;
    if (bits != 0 && from > 0) word |= source[from - 1] >> (64 - bits);
    target[i] ^= word;
  }
}

}  // namespace

uint32_t LinearComplexity(const std::vector<uint8_t>& bits) {
  const uint64_t M = bits.size();
  const size_t words = M / 64 + 2;
  TWords reversed(words, 0);  // bit j = s_{M-1-j}
  for (uint64_t j = 0; j < M; ++j)
    if (bits[M - 1 - j]) reversed[j / 64] |= uint64_t{1} << (j % 64);
  TWords C(words, 0), B(words, 0), T;
  C[0] = B[0] = 1;
  TWords window(words);
  uint64_t L = 0, m = 1;
  for (uint64_t n = 0; n < M; ++n) {
    // d = sum_{i=0}^{L} c_i s_{n-i}: the window of reversed at M - 1 - n holds s_n, s_{n-1}, ...
    const size_t span = L / 64 + 1;
    WindowAt(reversed, M - 1 - n, span, window.data());
    uint64_t parity = 0;
    for (size_t i = 0; i + 1 < span; ++i) parity ^= C[i] & window[i];
    const unsigned tail = static_cast<unsigned>(L % 64 + 1);  // bits 0 ... L of the last word
    parity ^= C[span - 1] & window[span - 1] & (tail == 64 ? ~uint64_t{0} : (uint64_t{1} << tail) - 1);
    if ((std::popcount(parity) & 1) == 0) {
      ++m;
    } else if (2 * L <= n) {
      T = C;
      XorShifted(C, B, m);
      L = n + 1 - L;
      B.swap(T);
      m = 1;
    } else {
      XorShifted(C, B, m);
      ++m;
    }
  }
  return static_cast<uint32_t>(L);
}

Extended ComplexityProbability(uint32_t M, uint32_t l) {
  const auto m = static_cast<int>(M);
  const auto k = static_cast<int>(l);
  if (l == 0) return std::ldexp(1.0L, -m);
  if (2 * l <= M) return std::ldexp(1.0L, 2 * k - 1 - m);
  return std::ldexp(1.0L, 2 * (m - k) - m);
}

int ComplexityClass(uint32_t M, uint32_t l) {
  const int c = static_cast<int>((M + 1) / 2);
  return std::clamp(static_cast<int>(l) - c, -3, 3) + 3;
}

std::vector<Extended> ComplexityClasses(uint32_t M) {
  std::vector<Extended> classes(7, 0);
  for (uint32_t l = 0; l <= M; ++l)
    classes[static_cast<size_t>(ComplexityClass(M, l))] += ComplexityProbability(M, l);
  return classes;
}
