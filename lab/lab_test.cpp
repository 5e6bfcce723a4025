/*
 * Turns a view into a test that a run can use, and supplies what other tests share: a cell model
 * built from bare probabilities and the two loops that feed a trial's values to a counting
 * callback. A view's probabilities are worked out once, at construction; counting then leaves the
 * test unchanged. Both loops end early when the input runs out or a stop is raised, so the counts
 * make up a whole trial only when complete is true.
 */
#include "lab/lab_test.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "lab/binning.h"
#include "lab/view_cells.h"

namespace {

constexpr uint64_t kStopCheck = uint64_t{1} << 20;  // values between looks at stopped

bool Stopped(const TStopCheck& stopped) { return stopped && stopped(); }

// A view as a test: its cells' exact shares, counted by CountTrial.
class TViewTest final : public TLabTest {
 public:
  TViewTest(TLabView view, uint32_t B, const TValueRange& range)
      : view_(view),
        binner_(view == TLabView::Bytes ? 256 : B, range),
        model_(ViewCellModel(view, B, range)) {
    for (uint64_t c = 0; c < model_.Cells(); ++c) {
      // An empty classOf means that class 0 holds every cell. A single share of 1/10 with power 2
      // gives p = 0.01.
      const TCellClass& cls = model_.classes[model_.classOf.empty() ? 0 : model_.classOf[c]];
      Extended p = 1;
      for (const TShare& share : cls.shares)
        p *= std::pow(static_cast<Extended>(share.part) / static_cast<Extended>(share.whole),
                      static_cast<Extended>(share.power));
      probabilities_.push_back(p);
    }
  }

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  TCellModel CellModel() const override { return model_; }
  uint64_t UnitsPerSample() const override { return static_cast<uint64_t>(ValuesPerSample(view_)); }
  bool ReadsBytes() const override { return view_ == TLabView::Bytes; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint64_t want = N * UnitsPerSample();
    // The :: reaches the free function, which this member's name would otherwise hide.
    const uint64_t got = ::CountTrial(source, view_, binner_, N, counts, stopped);
    return {got, got == want};
  }

 private:
  TLabView view_;
  TBinner binner_;
  TCellModel model_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TCellModel TLabTest::CellModel() const {
  const std::vector<Extended>& p = Probabilities();
  TCellModel model;
  std::map<Extended, uint32_t> classOfP;
  for (const Extended q : p) {
    // Equal probabilities share a class: 0.25, 0.25, 0.5 give classes of 2 and 1 cells and classOf
    // 0, 0, 1.
    const auto [at, added] = classOfP.emplace(q, static_cast<uint32_t>(model.classes.size()));
    if (added) model.classes.push_back({0, {}, q});
    ++model.classes[at->second].cells;
    model.classOf.push_back(at->second);
  }
  if (model.classes.size() == 1) model.classOf.clear();
  return model;
}

TTrialRead CountFixedSamples(
    TValueSource& source, uint64_t k, uint64_t N, const TStopCheck& stopped,
    const std::function<void(const uint64_t* values, size_t samples)>& count) {
  // k must be at least 1. For k = 3 a block is 1365 samples; for k above 4096 it is still one
  // whole sample.
  const uint64_t perBlock = std::max<uint64_t>(1, kInOrderBlock / k);
  std::vector<uint64_t> buffer(perBlock * k);
  TTrialRead read;
  uint64_t done = 0, sinceCheck = 0;
  while (done < N) {
    const uint64_t want = std::min(N - done, perBlock);
    const size_t got = source.Fill(buffer.data(), want * k);
    // A short read may end inside a sample: 10 values at k = 3 count as 3 samples, while units
    // grows by 10.
    count(buffer.data(), got / k);
    read.units += got;
    if (got < want * k) return read;
    done += want;
    if ((sinceCheck += want * k) >= kStopCheck) {
      sinceCheck = 0;
      if (done < N && Stopped(stopped)) return read;
    }
  }
  read.complete = true;
  return read;
}

TTrialRead CountSamplesInOrder(
    TValueSource& source, uint64_t N, const TStopCheck& stopped,
    const std::function<void(const uint64_t* values, size_t n, uint64_t& left)>& count) {
  std::vector<uint64_t> buffer(kInOrderBlock);
  TTrialRead read;
  uint64_t left = N, sinceCheck = 0;
  while (left > 0) {
    const size_t got = source.Fill(buffer.data(), kInOrderBlock);
    read.units += got;
    count(buffer.data(), got, left);
    // Leaves the loop instead of returning, since a short block may still have completed the last
    // sample.
    if (got < kInOrderBlock) break;
    if ((sinceCheck += got) >= kStopCheck) {
      sinceCheck = 0;
      if (left > 0 && Stopped(stopped)) return read;
    }
  }
  read.complete = left == 0;
  return read;
}

std::unique_ptr<TLabTest> MakeViewTest(TLabView view, uint32_t B, const TValueRange& range) {
  return std::make_unique<TViewTest>(view, B, range);
}
