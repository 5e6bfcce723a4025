#include "lab/stream_counts.h"

#include <algorithm>
#include <cstring>

#include "lab/read_ahead.h"
#include "lab/sample_counting.h"
#include "parallel/ordered_blocks.h"
#include "platform/interrupt.h"

namespace {

// Values a block holds: 2 MiB, counted by every test while it is in the cache.
constexpr size_t kBlockValues = size_t{1} << 18;
// Values before a block that a sample ending in it may start with (a triple's first two).
constexpr size_t kPrefix = 2;
// Memory the blocks under way may take.
constexpr uint64_t kSlotsBudget = uint64_t{1} << 29;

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
  std::vector<std::vector<uint32_t>> counts;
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
  uint64_t slotBytes = (kPrefix + kBlockValues) * sizeof(uint64_t);
  for (size_t t = 0; t < tests_.size(); ++t)
    if (active[t]) slotBytes += cells_[t] * sizeof(uint32_t);
  const auto ahead =
      static_cast<size_t>(std::clamp<uint64_t>(kSlotsBudget / slotBytes, 2, 2 * uint64_t{jobs_}));
  std::vector<TSlot> slots(std::min(ahead, blocks));
  for (TSlot& slot : slots) {
    slot.values.resize(kPrefix + kBlockValues);
    slot.counts.resize(tests_.size());
    for (size_t t = 0; t < tests_.size(); ++t)
      if (active[t]) slot.counts[t].resize(cells_[t]);
  }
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
    for (size_t t = 0; t < tests_.size(); ++t) {
      if (!active[t]) continue;
      std::fill(slot.counts[t].begin(), slot.counts[t].end(), 0u);
      CountBlock(t, values, first, slot.got, slot.counts[t].data());
    }
  };
  const auto consume = [&](size_t block) {
    const TSlot& slot = slots[block % slots.size()];
    for (size_t t = 0; t < tests_.size(); ++t) {
      if (!active[t]) continue;
      std::vector<uint64_t>& total = counts[t];
      for (uint64_t c = 0; c < cells_[t]; ++c) total[c] += slot.counts[t][c];
    }
    read += slot.got;
    if (slot.got < std::min<uint64_t>(to - from - block * kBlockValues, kBlockValues))
      ended = true;
    if (control.progress) control.progress(slot.got);
  };
  RunBlocksInOrder(blocks, jobs_, slots.size(), produce, consume);
  position_ = from + read;
  return !ended;
}
