/*
 * A second thread reads the wrapped source into a ring of four chunks while the caller drains them
 * in order through Fill or NextBytes. Make fills a slot and publishes it by raising madeShared_;
 * Current moves reading_ on once a chunk is used up, which frees its slot for Make. Both counters
 * change under mutex_, and changed_ wakes the side that waits. Reading is for one thread at a
 * time, since taken_ and made_ have no lock.
 */
#include "lab/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr size_t kChunkValues = size_t{1} << 15;  // 256 KiB of values, or of bytes
constexpr size_t kChunks = 4;

struct TChunk {
  std::vector<uint64_t> values;
  size_t size = 0;  // values (bytes) in it
  bool last = false;  // the source ended, or failed, with this chunk
  std::exception_ptr failure;  // met after the chunk's values
};

class TReadAheadSource final : public TValueSource {
 public:
  TReadAheadSource(TValueSource& source, bool bytes)
      : source_(source), bytes_(bytes), chunks_(kChunks) {
    for (TChunk& chunk : chunks_) chunk.values.resize(kChunkValues);
    maker_ = std::jthread([this](const std::stop_token& stop) { Make(stop); });
  }
  ~TReadAheadSource() override {
    // The stop ends a wait on a full ring; maker_ then joins as it is destroyed, after any source
    // call in progress.
    maker_.request_stop();
    changed_.notify_all();
  }
  TReadAheadSource(const TReadAheadSource&) = delete;
  TReadAheadSource& operator=(const TReadAheadSource&) = delete;

  std::string Name() const override { return source_.Name(); }
  std::optional<uint64_t> Seed() const override { return source_.Seed(); }
  TValueRange Range() const override { return source_.Range(); }
  std::optional<TStreamFormat> StreamFormat() const override { return source_.StreamFormat(); }

  size_t Fill(uint64_t* out, size_t count) override {
    size_t written = 0;
    while (written < count && Current() != nullptr) {
      TChunk& chunk = *Current();
      const size_t n = std::min(count - written, chunk.size - taken_);
      std::memcpy(out + written, chunk.values.data() + taken_, n * sizeof(uint64_t));
      written += n;
      taken_ += n;
    }
    return written;
  }

  size_t NextBytes(const uint8_t*& data, size_t max) override {
    if (Current() == nullptr) return 0;
    TChunk& chunk = *Current();
    const size_t n = std::min(max, chunk.size - taken_);
    // The bytes are lent, not copied: they stay valid until the next call, because a used-up chunk
    // is given back only when Current runs again.
    data = reinterpret_cast<const uint8_t*>(chunk.values.data()) + taken_;
    taken_ += n;
    return n;
  }

 private:
  // The chunk being read, the next one once it is used up; none at the end of the source.
  TChunk* Current() {
    for (;;) {
      // Only the reader changes reading_, so it needs no lock to look at it. With made_ at 3 and
      // reading_ at 1, chunks 1 and 2 are served without waiting.
      if (reading_ < made_) {
        TChunk& chunk = chunks_[reading_ % kChunks];
        if (taken_ < chunk.size) return &chunk;
        // At a failure or the end reading_ stays put, so later calls get the same answer instead
        // of waiting for a maker that has returned.
        if (chunk.failure) std::rethrow_exception(chunk.failure);
        if (chunk.last) return nullptr;
        std::unique_lock lock(mutex_);
        ++reading_;
        taken_ = 0;
        changed_.notify_all();
        continue;
      }
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return reading_ < madeShared_; });
      made_ = madeShared_;
    }
  }

  void Make(const std::stop_token& stop) {
    for (size_t next = 0;; ++next) {
      {
        std::unique_lock lock(mutex_);
        // Chunk 4 shares slot 0 with chunk 0, so it waits until reading_ is at least 1; otherwise
        // it would overwrite values still being read.
        changed_.wait(lock, stop, [&] { return next < reading_ + kChunks; });
        if (stop.stop_requested()) return;
      }
      TChunk& chunk = chunks_[next % kChunks];
      chunk.size = 0;
      try {
        chunk.size = bytes_ ? MakeBytes(chunk) : source_.Fill(chunk.values.data(), kChunkValues);
        // A short chunk marks the end: a source of exactly 32768 values fills one chunk and ends
        // with a second of size 0.
        chunk.last = chunk.size < (bytes_ ? kChunkValues * sizeof(uint64_t) : kChunkValues);
      } catch (...) {
        chunk.failure = std::current_exception();
        chunk.last = true;
      }
      {
        const std::lock_guard lock(mutex_);
        madeShared_ = next + 1;
      }
      changed_.notify_all();
      if (chunk.last) return;
    }
  }

  size_t MakeBytes(TChunk& chunk) {
    auto* out = reinterpret_cast<uint8_t*>(chunk.values.data());
    const size_t want = kChunkValues * sizeof(uint64_t);
    size_t size = 0;
    const uint8_t* data = nullptr;
    // NextBytes may give less than asked, so only a return of 0 may leave the chunk short.
    while (size < want) {
      const size_t got = source_.NextBytes(data, want - size);
      if (got == 0) break;
      std::memcpy(out + size, data, got);
      size += got;
    }
    return size;
  }

  TValueSource& source_;
  const bool bytes_;
  std::vector<TChunk> chunks_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  size_t madeShared_ = 0;  // chunks made, under the mutex
  size_t reading_ = 0;     // the chunk being read (changed under the mutex)
  size_t made_ = 0;        // the reader's copy of madeShared_
  size_t taken_ = 0;       // values (bytes) of the current chunk read
  std::jthread maker_;     // last: it starts once the rest is built, and ends first
};

}  // namespace

std::unique_ptr<TValueSource> ReadAhead(TValueSource& source, bool bytes) {
  return std::make_unique<TReadAheadSource>(source, bytes);
}
