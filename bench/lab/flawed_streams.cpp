// Writes one of the four flawed 32-bit streams of the catch table to standard output as
// little-endian words: flawed_streams NAME SEED WORDS, NAME one of randu32 (RANDU's value
// shifted left one bit), lcg32 (x = 1664525 x + 1013904223 mod 2^32), xorshift32
// (13, 17, 5) and counter (SEED, SEED + 1, ...).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: flawed_streams randu32|lcg32|xorshift32|counter SEED WORDS\n");
    return 2;
  }
  const char* name = argv[1];
  uint32_t x = static_cast<uint32_t>(std::strtoull(argv[2], nullptr, 10));
  uint64_t left = std::strtoull(argv[3], nullptr, 10);
  if (std::strcmp(name, "randu32") == 0 || std::strcmp(name, "xorshift32") == 0) x |= 1;
  std::vector<uint32_t> block(1 << 16);
  while (left > 0) {
    const size_t n = left < block.size() ? static_cast<size_t>(left) : block.size();
    for (size_t i = 0; i < n; ++i) {
      if (std::strcmp(name, "randu32") == 0) {
        x = (x * 65539u) & 0x7FFFFFFFu;
        block[i] = x << 1;
      } else if (std::strcmp(name, "lcg32") == 0) {
        block[i] = x = x * 1664525u + 1013904223u;
      } else if (std::strcmp(name, "xorshift32") == 0) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        block[i] = x;
      } else if (std::strcmp(name, "counter") == 0) {
        block[i] = x++;
      } else {
        std::fprintf(stderr, "flawed_streams: unknown stream %s\n", name);
        return 2;
      }
    }
    if (std::fwrite(block.data(), 4, n, stdout) != n) return 1;  // little-endian machine
    left -= n;
  }
  return 0;
}
