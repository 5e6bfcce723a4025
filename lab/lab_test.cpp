#include "lab/lab_test.h"

#include <algorithm>

#include "lab/binning.h"

namespace {

constexpr uint64_t kStopCheck = uint64_t{1} << 20;  // values between looks at stopped

bool Stopped(const TStopCheck& stopped) { return stopped && stopped(); }

// A view as a test: equal cells, counted by CountTrial.
class TViewTest final : public TLabTest {
 public:
  TViewTest(TLabView view, uint32_t B, const TValueRange& range)
      : view_(view),
        binner_(view == TLabView::Bytes ? 256 : B, range),
        probabilities_(CellCount(view, B), 1 / static_cast<Extended>(CellCount(view, B))) {}

  const std::vector<Extended>& Probabilities() const override { return probabilities_; }
  uint64_t UnitsPerSample() const override { return static_cast<uint64_t>(ValuesPerSample(view_)); }
  bool ReadsBytes() const override { return view_ == TLabView::Bytes; }
  TTrialRead CountTrial(TValueSource& source, uint64_t N, uint32_t* counts,
                        const TStopCheck& stopped) const override {
    const uint64_t want = N * UnitsPerSample();
    const uint64_t got = ::CountTrial(source, view_, binner_, N, counts, stopped);
    return {got, got == want};
  }

 private:
  TLabView view_;
  TBinner binner_;
  std::vector<Extended> probabilities_;
};

}  // namespace

TTrialRead CountFixedSamples(
    TValueSource& source, uint64_t k, uint64_t N, const TStopCheck& stopped,
    const std::function<void(const uint64_t* values, size_t samples)>& count) {
  const uint64_t perBlock = std::max<uint64_t>(1, kInOrderBlock / k);
  std::vector<uint64_t> buffer(perBlock * k);
  TTrialRead read;
  uint64_t done = 0, sinceCheck = 0;
  while (done < N) {
    const uint64_t want = std::min(N - done, perBlock);
    const size_t got = source.Fill(buffer.data(), want * k);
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
