#include "lab/stream_counts.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "lab/read_ahead.h"
#include "lab/lab_errors.h"
#include "parallel/ordered_blocks.h"
#include "platform/interrupt.h"

namespace {

// Values a block holds: 2 MiB, counted by every test while it is in the cache.
constexpr size_t kBlockValues = size_t{1} << 18;
// The most values before a block that a sample ending in it may start with.
constexpr size_t kMaxPrefix = kBlockValues / 2;

// A block of values already read, handed out as a source of the stream's range.
class TBlockValues final : public TValueSource {
 public:
  TBlockValues(const uint64_t* values, size_t n, const TValueRange& range)
      : values_(values), left_(n), range_(range) {}
  std::string Name() const override { return "block"; }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return range_; }
  size_t Fill(uint64_t* out, size_t count) override {
    const size_t n = std::min(count, left_);
    std::copy(values_, values_ + n, out);
    values_ += n;
    left_ -= n;
    return n;
  }

 private:
  const uint64_t* values_;
  size_t left_;
  TValueRange range_;
};

// Bytes of the raw output of a value of a range of whole bytes (or one short), else 0.
uint64_t WordBytes(const TValueRange& range) { return static_cast<uint64_t>(range.ByteBits() / 8); }

}  // namespace

struct TStreamCounts::TSlot {
  std::vector<uint64_t> values;  // the prefix of values before the block, then the block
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
  // A block adds fewer than 2^21 to a cell (at most 8 a value, the bytes of a 64-bit value).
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
      specs_(tests),
      jobs_(std::max(1u, jobs)),
      jumps_(jobs > 1 && source.OpenAtValue(0) != nullptr) {
  for (const TBatteryTest& spec : tests) {
    std::unique_ptr<TLabTest>& test = tests_.emplace_back();
    const std::optional<TValueRange> range = BatteryTestRange(spec, source.Range());
    if (range) {
      try {
        test = MakeBatteryTest(spec, *range);
      } catch (const TLabArgumentError&) {
      }
    }
    if (test && test->ReadsBytes() && UnitsPerValue(tests_.size() - 1) == 0)
      test.reset();  // values that do not split into bytes
    if (test && Prefix(tests_.size() - 1) > kMaxPrefix) test.reset();  // samples beyond a block
    cells_.push_back(test ? test->Probabilities().size() : 0);
    if (test) prefix_ = std::max(prefix_, Prefix(tests_.size() - 1));
  }
  if (jobs > 1 && !jumps_ && source.Seed()) {  // a generator read in order
    readAhead_ = ReadAhead(source, false);
    reader_ = readAhead_.get();
  }
  tail_.resize(prefix_);
}

TStreamCounts::~TStreamCounts() = default;

uint64_t TStreamCounts::UnitsPerValue(size_t test) const {
  if (!tests_[test]->ReadsBytes()) return 1;
  return WordBytes(*BatteryTestRange(specs_[test], source_.Range()));
}

size_t TStreamCounts::Prefix(size_t test) const {
  const uint64_t k = tests_[test]->UnitsPerSample();
  if (k == 0) return 0;
  const uint64_t u = UnitsPerValue(test);
  return static_cast<size_t>((k - 1 + u - 1) / u);
}

void TStreamCounts::CountBlock(size_t t, const uint64_t* values, uint64_t first, size_t n,
                               uint32_t* counts) const {
  const TLabTest& test = *tests_[t];
  n /= specs_[t].share;  // a slow test's share: the block's first values
  const uint64_t k = test.UnitsPerSample();
  uint64_t N = ~uint64_t{0};  // samples of varying length: as many as the block completes
  size_t back = 0;            // values before the block that its first sample takes
  uint64_t skip = 0;          // bytes of those that come before the sample
  if (k > 0) {  // the samples that end in the block: from the one holding its first unit
    const uint64_t u = UnitsPerValue(t);
    const uint64_t firstUnit = first * u, firstSample = firstUnit / k;
    N = (firstUnit + n * u) / k - firstSample;
    const uint64_t before = firstUnit - firstSample * k;
    back = static_cast<size_t>((before + u - 1) / u);
    skip = back * u - before;
    if (N == 0) return;
  }
  std::unique_ptr<TValueSource> block =
      std::make_unique<TBlockValues>(values - back, n + back, source_.Range());
  if (specs_[t].bits) block = OpenBitWindow(std::move(block), *specs_[t].bits);
  if (skip > 0) SkipBytes(*block, skip);
  test.CountTrial(*block, N, counts, {});
}

bool TStreamCounts::CountTo(uint64_t to, const std::vector<bool>& active,
                            std::vector<std::vector<uint64_t>>& counts,
                            const TStreamControl& control) {
  const uint64_t from = position_;
  if (to <= from) return true;
  const size_t blocks = static_cast<size_t>((to - from + kBlockValues - 1) / kBlockValues);
  const size_t ahead = std::min<size_t>(2 * size_t{jobs_}, blocks);
  std::vector<TSlot> slots(ahead);
  for (TSlot& slot : slots) slot.values.resize(prefix_ + kBlockValues);
  TAccumulators accumulators(*this, active, counts);
  turns_.turn = 0;
  uint64_t read = 0;
  bool ended = false;

  const auto produce = [&](size_t block, const std::stop_token& stop) {
    TSlot& slot = slots[block % slots.size()];
    const uint64_t first = from + block * kBlockValues;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(to - first, kBlockValues));
    uint64_t* values = slot.values.data() + prefix_;
    if (jumps_) {
      const size_t before = static_cast<size_t>(std::min<uint64_t>(first, prefix_));
      const std::unique_ptr<TValueSource> at = source_.OpenAtValue(first - before);
      const size_t got = at->Fill(values - before, before + want);
      slot.got = got > before ? got - before : 0;
    } else {
      const TReadTurn turn(turns_, block, stop);
      std::copy(tail_.begin(), tail_.begin() + static_cast<std::ptrdiff_t>(tailSize_),
                values - tailSize_);
      slot.got = reader_->Fill(values, want);
      tailSize_ = std::min(tailSize_ + slot.got, prefix_);
      std::copy(values + slot.got - tailSize_, values + slot.got, tail_.begin());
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
