#include "lab/value_source.h"

int TValueRange::WholeBits() const {
  for (int k : {8, 16, 32, 64})
    if (Count() == (TUInt128{1} << k)) return k;
  return 0;
}

size_t TValueSource::FillBytes(uint8_t* out, size_t count) {
  const int width = Range().WholeBits() / 8;
  constexpr size_t kBlock = 1024;
  uint64_t values[kBlock];
  size_t written = 0;
  while (written < count) {
    while (pendingBytes_ > 0 && written < count) {
      out[written++] = static_cast<uint8_t>(pending_);
      pending_ >>= 8;
      --pendingBytes_;
    }
    if (written == count) break;
    const size_t wanted = (count - written) / width;
    if (wanted == 0) {  // less than a value left to fill: keep its other bytes for later
      if (Fill(&pending_, 1) == 0) break;
      pendingBytes_ = width;
      continue;
    }
    const size_t got = Fill(values, wanted < kBlock ? wanted : kBlock);
    for (size_t i = 0; i < got; ++i)
      for (int b = 0; b < width; ++b) out[written++] = static_cast<uint8_t>(values[i] >> (8 * b));
    if (got == 0) break;
  }
  return written;
}

std::unique_ptr<TValueSource> TValueSource::OpenAtValue(uint64_t) const { return nullptr; }

std::unique_ptr<TValueSource> TValueSource::OpenAtByte(uint64_t bytes) const {
  const int width = Range().WholeBits() / 8;
  if (width == 0) return nullptr;
  std::unique_ptr<TValueSource> source = OpenAtValue(bytes / static_cast<uint64_t>(width));
  uint8_t skipped[8];
  if (source) source->FillBytes(skipped, static_cast<size_t>(bytes % static_cast<uint64_t>(width)));
  return source;
}
