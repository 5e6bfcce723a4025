#include "lab/value_source.h"

#include <algorithm>

int TValueRange::WholeBits() const {
  for (int k : {8, 16, 32, 64})
    if (Count() == (TUInt128{1} << k)) return k;
  return 0;
}

size_t TValueSource::NextBytes(const uint8_t*& data, size_t max) {
  const int width = Range().WholeBits() / 8;
  if (width == 0 || max == 0) return 0;
  if (bytesBegin_ == bytes_.size()) {
    constexpr size_t kBlock = 4096;
    uint64_t values[kBlock];
    const size_t got = Fill(values, kBlock);
    bytes_.resize(got * static_cast<size_t>(width));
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
