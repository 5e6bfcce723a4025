/*
 * Turns a source's integer values into a stream of bytes that can be opened at an offset.
 * NextBytes serves a buffer refilled through Fill, and OpenAtByte joins OpenAtValue with
 * SkipBytes; both size a value by ByteBits.
 */
#include "lab/value_source.h"

#include <algorithm>

int TValueRange::WholeBits() const {
  for (int k : {8, 16, 32, 64})
    if (Count() == (TUInt128{1} << k)) return k;
  return 0;
}

int TValueRange::ByteBits() const {
  for (int k : {8, 16, 32, 64}) {
    const TUInt128 all = TUInt128{1} << k;
    // A range one value short of full still counts: 2^32 - 1 values give 32, but 255 give 0.
    if (Count() == all || (k > 8 && Count() == all - 1)) return k;
  }
  return 0;
}

size_t TValueSource::NextBytes(const uint8_t*& data, size_t max) {
  const int width = Range().ByteBits() / 8;
  if (width == 0 || max == 0) return 0;
  // Refilling overwrites the buffer, so pointers handed out earlier hold only until then.
  if (bytesBegin_ == bytes_.size()) {
    constexpr size_t kBlock = 4096;
    uint64_t values[kBlock];
    const size_t got = Fill(values, kBlock);
    bytes_.resize(got * static_cast<size_t>(width));
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (size_t i = 0; i < got; ++i)
      for (int b = 0; b < width; ++b)
        bytes_[i * static_cast<size_t>(width) + static_cast<size_t>(b)] =
            static_cast<uint8_t>(values[i] >> (8 * b));
    bytesBegin_ = 0;
  }
  const size_t n = std::min(max, bytes_.size() - bytesBegin_);
  data = bytes_.data() + bytesBegin_;
  bytesBegin_ += n;
  return n;
}

std::unique_ptr<TValueSource> TValueSource::OpenAtValue(uint64_t) const { return nullptr; }

std::unique_ptr<TValueSource> TValueSource::OpenAtByte(uint64_t bytes) const {
  const int width = Range().ByteBits() / 8;
  if (width == 0) return nullptr;
  // At width 4, byte 10 is value 2 plus 2 skipped bytes.
  std::unique_ptr<TValueSource> source = OpenAtValue(bytes / static_cast<uint64_t>(width));
  if (source) SkipBytes(*source, bytes % static_cast<uint64_t>(width));
  return source;
}

uint64_t SkipBytes(TValueSource& source, uint64_t n) {
  uint64_t done = 0;
  const uint8_t* data = nullptr;
  while (done < n) {
    const size_t got = source.NextBytes(data, static_cast<size_t>(std::min<uint64_t>(n - done, 1 << 20)));
    if (got == 0) break;
    done += got;
  }
  return done;
}
