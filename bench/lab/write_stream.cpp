// Writes a stream of 32-bit little-endian words on standard output, to pipe the same bytes into
// rngchisq-cli and into the peer suites:
//   write_stream NAME BYTES
// NAME is one of the flawed streams below or a generator of the catalogue with 2^32 values
// (NAME@SEED); BYTES may end in K, M or G (binary units).
//   randu32     RANDU's value shifted left one bit
//   lcg32       x <- 1664525 x + 1013904223 mod 2^32, every word
//   xorshift32  x ^= x << 13; x ^= x >> 17; x ^= x << 5
//   counter     0, 1, 2, ...

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/sources.h"

namespace {

uint64_t Bytes(const std::string& text) {
  char* end = nullptr;
  uint64_t n = std::strtoull(text.c_str(), &end, 10);
  const std::string unit = end;
  if (unit == "K") n <<= 10;
  if (unit == "M") n <<= 20;
  if (unit == "G") n <<= 30;
  return n;
}

// The words of a flawed stream, or none for a name that is not one.
std::function<uint32_t()> Flawed(const std::string& name) {
  if (name == "randu32")
    return [x = uint32_t{1}]() mutable { return (x = (65539u * x) & 0x7FFFFFFFu) << 1; };
  if (name == "lcg32") return [x = uint32_t{1}]() mutable { return x = 1664525u * x + 1013904223u; };
  if (name == "xorshift32")
    return [x = uint32_t{2463534242u}]() mutable {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
  if (name == "counter") return [x = uint32_t{0}]() mutable { return x++; };
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_stream NAME BYTES\n");
    return 2;
  }
  const uint64_t total = Bytes(argv[2]);
  std::function<uint32_t()> next = Flawed(argv[1]);
  std::unique_ptr<TValueSource> source;
  if (!next) {
    source = OpenSource(ParseSourceSpec(argv[1]), TStreamFormat{});
    if (source->Range().Count() != TUInt128{1} << 32) {
      std::fprintf(stderr, "%s does not give 2^32 values\n", argv[1]);
      return 2;
    }
  }
  constexpr size_t kWords = size_t{1} << 16;
  std::vector<uint64_t> values(kWords);
  std::vector<uint32_t> words(kWords);
  for (uint64_t written = 0; written < total;) {
    if (source) source->Fill(values.data(), kWords);
    for (size_t i = 0; i < kWords; ++i)
      words[i] = source ? static_cast<uint32_t>(values[i]) : next();
    const size_t bytes = static_cast<size_t>(std::min<uint64_t>(total - written, 4 * kWords));
    if (std::fwrite(words.data(), 1, bytes, stdout) != bytes) return 1;  // the reader stopped
    written += bytes;
  }
  return 0;
}
