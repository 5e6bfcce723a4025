#include "lab/stream_counts.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "lab/read_ahead.h"
#include "lab/sample_counting.h"
#include "parallel/ordered_blocks.h"
#include "platform/interrupt.h"

namespace {

// Values a block holds: 2 MiB, counted by every test while it is in the cache.
constexpr size_t kBlockValues = size_t{1} << 18;
// Values before a block that a sample ending in it may start with (a triple's first two).
constexpr size_t kPrefix = 2;

// Bytes of the raw output of one value: k / 8 for a range of 2^k values, k = 8, 16, 32, 64.
int WordBytes(const TValueRange& range) { return range.WholeBits() / 8; }

// The cells of a test on a source, 0 when the view cannot take the source.
uint64_t TestCells(const TBatteryTest& test, const TValueRange& range) {
  if (test.view == TLabView::Bytes) return WordBytes(range) > 0 ? 256 : 0;
  if (TUInt128{test.bins} > range.Count()) return 0;  // some bins would hold no value
  return CellCount(test.view, test.bins);
}

template <int kBytes>
void CountBytesOf(const uint64_t* values, size_t n, uint32_t* counts) {
  for (size_t i = 0; i < n; ++i) {
    const uint64_t v = values[i];
    for (int b = 0; b < kBytes; ++b) ++counts[(v >> (8 * b)) & 0xFF];
  }
}

}  // namespace

struct TStreamCounts::TSlot {
  std::vector<uint64_t> values;  // kPrefix values before the block, then the block
  size_t got = 0;                // values of the block read
};

// The counts of a worker's blocks, added to the totals now and then.
struct TStreamCounts::TAccumulator {
  std::vector<std::vector<uint32_t>> counts;  // per test
  uint64_t values = 0;                        // counted since the last flush
};

// A worker takes an accumulator for each block it counts, so that no block waits for another
// to add its counts: one accumulator per worker at most, each flushed into the totals before a
// cell could pass 2^32 and at the end.
class TStreamCounts::TAccumulators {
 public:
  TAccumulators(const TStreamCounts& owner, const std::vector<bool>& active,
                std::vector<std::vector<uint64_t>>& totals)
      : owner_(owner), active_(active), totals_(totals) {}

  TAccumulator& Take() {
    const std::lock_guard lock(mutex_);
    if (free_.empty()) {
      auto& made = all_.emplace_back(std::make_unique<TAccumulator>());
      made->counts.resize(owner_.tests_.size());
      for (size_t t = 0; t < owner_.tests_.size(); ++t)
        if (active_[t]) made->counts[t].assign(owner_.cells_[t], 0);
      free_.push_back(made.get());
    }
    TAccumulator* taken = free_.back();
    free_.pop_back();
    return *taken;
  }

  void Give(TAccumulator& accumulator, uint64_t values) {
    accumulator.values += values;
    const std::lock_guard lock(mutex_);
    if (accumulator.values >= kFlushValues) Flush(accumulator);
    free_.push_back(&accumulator);
  }

  void FlushAll() {
    for (auto& accumulator : all_) Flush(*accumulator);
  }

 private:
  // A value adds at most 8 to a cell (the bytes of a 64-bit value).
  static constexpr uint64_t kFlushValues = uint64_t{1} << 28;

  void Flush(TAccumulator& accumulator) {
    for (size_t t = 0; t < owner_.tests_.size(); ++t) {
      if (!active_[t]) continue;
      std::vector<uint32_t>& part = accumulator.counts[t];
      for (size_t c = 0; c < part.size(); ++c) totals_[t][c] += std::exchange(part[c], 0u);
    }
    accumulator.values = 0;
  }

  const TStreamCounts& owner_;
  const std::vector<bool>& active_;
  std::vector<std::vector<uint64_t>>& totals_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<TAccumulator>> all_;
  std::vector<TAccumulator*> free_;
};

TStreamCounts::TStreamCounts(TValueSource& source, const std::vector<TBatteryTest>& tests,
                             unsigned jobs)
    : source_(source),
      reader_(&source),
      tests_(tests),
      wordBytes_(WordBytes(source.Range())),
      jobs_(std::max(1u, jobs)),
      jumps_(jobs > 1 && source.OpenAtValue(0) != nullptr) {
  for (const TBatteryTest& test : tests_) {
    cells_.push_back(TestCells(test, source.Range()));
    binners_.emplace_back(test.view == TLabView::Bytes ? 2 : test.bins, source.Range());
  }
  if (jobs > 1 && !jumps_ && source.Seed()) {  // a generator read in order
    readAhead_ = ReadAhead(source, false);
    reader_ = readAhead_.get();
  }
}

TStreamCounts::~TStreamCounts() = default;

uint64_t TStreamCounts::Samples(size_t test, uint64_t values) const {
  if (!Applies(test)) return 0;
  if (tests_[test].view == TLabView::Bytes) return values * static_cast<uint64_t>(wordBytes_);
  return values / static_cast<uint64_t>(ValuesPerSample(tests_[test].view));
}

void TStreamCounts::CountBlock(size_t test, const uint64_t* values, uint64_t first, size_t n,
                               uint32_t* counts) const {
  const TBatteryTest& spec = tests_[test];
  if (spec.view == TLabView::Bytes) {
    switch (wordBytes_) {
      case 1:
        return CountBytesOf<1>(values, n, counts);
      case 2:
        return CountBytesOf<2>(values, n, counts);
      case 4:
        return CountBytesOf<4>(values, n, counts);
      default:
        return CountBytesOf<8>(values, n, counts);
    }
  }
  // The samples that end in the block: from the one holding value `first` to the last whole one.
  const auto k = static_cast<uint64_t>(ValuesPerSample(spec.view));
  const uint64_t firstSample = first / k;
  const uint64_t samples = (first + n) / k - firstSample;
  const uint64_t* v = values - (first - firstSample * k);
  binners_[test].WithBinFunction([&](const auto& bin) {
    CountSamplesOf(spec.view, [&v] { return *v++; }, static_cast<size_t>(samples),
                   binners_[test].Bins(), counts, bin);
  });
}

bool TStreamCounts::CountTo(uint64_t to, const std::vector<bool>& active,
                            std::vector<std::vector<uint64_t>>& counts,
                            const TStreamControl& control) {
  const uint64_t from = position_;
  if (to <= from) return true;
  const size_t blocks = static_cast<size_t>((to - from + kBlockValues - 1) / kBlockValues);
  const size_t ahead = std::min<size_t>(2 * size_t{jobs_}, blocks);
  std::vector<TSlot> slots(ahead);
  for (TSlot& slot : slots) slot.values.resize(kPrefix + kBlockValues);
  TAccumulators accumulators(*this, active, counts);
  turns_.turn = 0;
  uint64_t read = 0;
  bool ended = false;

  const auto produce = [&](size_t block, const std::stop_token& stop) {
    TSlot& slot = slots[block % slots.size()];
    const uint64_t first = from + block * kBlockValues;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(to - first, kBlockValues));
    uint64_t* values = slot.values.data() + kPrefix;
    if (jumps_) {
      const size_t before = static_cast<size_t>(std::min<uint64_t>(first, kPrefix));
      const std::unique_ptr<TValueSource> at = source_.OpenAtValue(first - before);
      const size_t got = at->Fill(values - before, before + want);
      slot.got = got > before ? got - before : 0;
    } else {
      const TReadTurn turn(turns_, block, stop);
      std::copy(tail_, tail_ + tailSize_, values - tailSize_);
      slot.got = reader_->Fill(values, want);
      const size_t known = tailSize_ + slot.got;
      tailSize_ = std::min(known, kPrefix);
      std::copy(values + slot.got - tailSize_, values + slot.got, tail_);
    }
    if (control.cancel != nullptr && control.cancel->load()) throw TRunCancelled();
    TAccumulator& accumulator = accumulators.Take();
    for (size_t t = 0; t < tests_.size(); ++t)
      if (active[t]) CountBlock(t, values, first, slot.got, accumulator.counts[t].data());
    accumulators.Give(accumulator, slot.got);
  };
  const auto consume = [&](size_t block) {
    const TSlot& slot = slots[block % slots.size()];
    read += slot.got;
    if (slot.got < std::min<uint64_t>(to - from - block * kBlockValues, kBlockValues))
      ended = true;
    if (control.progress) control.progress(slot.got);
  };
  RunBlocksInOrder(blocks, jobs_, slots.size(), produce, consume);
  accumulators.FlushAll();
  position_ = from + read;
  return !ended;
}
