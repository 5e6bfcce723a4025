#pragma once
// A source of values under test: a named generator, a binary stream or a stream of text. A
// source hands out its values block-wise as offsets from its minimum, v - MIN in 0 ... R - 1,
// so that a trial's counts are a function of the source's state at the trial's start and the
// number of samples alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

__extension__ typedef __int128 TInt128;
__extension__ typedef unsigned __int128 TUInt128;

// The values a source gives: MIN ... MIN + span, that is R = span + 1 of them.
struct TValueRange {
  TInt128 min = 0;
  uint64_t span = 0;  // MAX - MIN

  TInt128 Max() const { return min + span; }
  TUInt128 Count() const { return TUInt128{span} + 1; }
  // k when R = 2^k for k = 8, 16, 32 or 64, else 0.
  int WholeBits() const;
  // k when the offsets split into k / 8 whole bytes: R = 2^k for k = 8, 16, 32 or 64, or
  // R = 2^k - 1 for k = 16, 32 or 64 (ranges 0 ... 2^k - 2 and 1 ... 2^k - 1: the all-ones
  // offset missing); else 0. The sources the bytes view accepts.
  int ByteBits() const;
};

class TValueSource {
 public:
  virtual ~TValueSource() = default;

  // The name as the output shows it: NAME@SEED for a generator, the path (or "-") for a stream.
  virtual std::string Name() const = 0;
  // The seed of a generator; none for a stream.
  virtual std::optional<uint64_t> Seed() const = 0;
  virtual TValueRange Range() const = 0;

  // Writes the next count values (as v - MIN) to out and returns how many it wrote: fewer than
  // count only when the input has ended. Throws TLabRunError when the input cannot be read.
  virtual size_t Fill(uint64_t* out, size_t count) = 0;

  // Points data at the next bytes of the raw output, at most max of them, valid until the
  // next call, and returns how many there are: 0 only when the input has ended. The default
  // splits values of a 2^k range into k/8 bytes, little-endian; a binary stream gives its
  // bytes as they are, whatever its word size.
  virtual size_t NextBytes(const uint8_t*& data, size_t max);

  // A new source of the same values that starts `values` values after the source's very
  // beginning (a generator's seed, a file's first byte), wherever this one stands, without
  // reading what lies before: for generators that jump ahead and regular files. None for the
  // other sources, which must be read in order.
  virtual std::unique_ptr<TValueSource> OpenAtValue(uint64_t values) const;
  // The same, `bytes` bytes of the raw output (as NextBytes gives them) after the beginning.
  // The default opens at the value that holds the byte and hands out the bytes before it.
  virtual std::unique_ptr<TValueSource> OpenAtByte(uint64_t bytes) const;

 private:
  std::vector<uint8_t> bytes_;  // the split values, handed out from bytesBegin_
  size_t bytesBegin_ = 0;
};

// Reads and drops the next n bytes of a source's raw output; returns how many there were.
uint64_t SkipBytes(TValueSource& source, uint64_t n);
