#include "lab/views.h"

#include <vector>

#include "lab/sample_counting.h"

namespace {

constexpr uint64_t kCancelCheck = uint64_t{1} << 20;  // samples between looks at the flag

// Counts samples of values with the binner's way chosen once for the block.
void CountBlock(TLabView view, const TBinner& binner, const uint64_t* v, size_t samples,
                uint32_t* counts) {
  binner.WithBinFunction([&](const auto& bin) {
    CountSamplesOf(view, [&v] { return *v++; }, samples, binner.Bins(), counts, bin);
  });
}

bool Stopped(const TStopCheck& stopped) { return stopped && stopped(); }

uint64_t CountBytes(TValueSource& source, uint64_t N, uint32_t* counts,
                    const TStopCheck& stopped) {
  uint64_t read = 0, sinceCheck = 0;
  while (read < N) {
    const uint8_t* bytes = nullptr;
    const size_t got = source.NextBytes(bytes, N - read < kCancelCheck ? N - read : kCancelCheck);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i) ++counts[bytes[i]];
    read += got;
    if ((sinceCheck += got) >= kCancelCheck) {
      sinceCheck = 0;
      if (Stopped(stopped)) break;
    }
  }
  return read;
}

}  // namespace

std::optional<TLabView> ParseView(const std::string& name) {
  for (TLabView view : {TLabView::Bins, TLabView::Pairs, TLabView::Triples, TLabView::Bytes})
    if (name == ViewName(view)) return view;
  return std::nullopt;
}

const char* ViewName(TLabView view) {
  switch (view) {
    case TLabView::Bins:
      return "bins";
    case TLabView::Pairs:
      return "pairs";
    case TLabView::Triples:
      return "triples";
    case TLabView::Bytes:
      break;
  }
  return "bytes";
}

int ValuesPerSample(TLabView view) {
  switch (view) {
    case TLabView::Pairs:
      return 2;
    case TLabView::Triples:
      return 3;
    case TLabView::Bins:
    case TLabView::Bytes:
      break;
  }
  return 1;
}

const char* SampleNoun(TLabView view) {
  return view == TLabView::Bins ? "values" : ViewName(view);
}

uint64_t CellCount(TLabView view, uint32_t B) {
  switch (view) {
    case TLabView::Bins:
      return B;
    case TLabView::Pairs:
      return uint64_t{B} * B;
    case TLabView::Triples:
      return uint64_t{B} * B * B;
    case TLabView::Bytes:
      break;
  }
  return 256;
}

uint64_t CountTrial(TValueSource& source, TLabView view, const TBinner& binner, uint64_t N,
                    uint32_t* counts, const TStopCheck& stopped) {
  if (view == TLabView::Bytes) return CountBytes(source, N, counts, stopped);
  if (auto* self = dynamic_cast<TSelfCountingSource*>(&source)) {
    for (uint64_t done = 0; done < N;) {
      const uint64_t n = N - done < kCancelCheck ? N - done : kCancelCheck;
      self->CountSamples(view, binner, n, counts);
      done += n;
      if (done < N && Stopped(stopped)) return done * static_cast<uint64_t>(ValuesPerSample(view));
    }
    return N * static_cast<uint64_t>(ValuesPerSample(view));
  }
  constexpr size_t kBlockSamples = 2048;
  const size_t k = static_cast<size_t>(ValuesPerSample(view));
  std::vector<uint64_t> buffer(kBlockSamples * k);
  uint64_t done = 0, sinceCheck = 0;
  while (done < N) {
    const size_t want = N - done < kBlockSamples ? static_cast<size_t>(N - done) : kBlockSamples;
    const size_t got = source.Fill(buffer.data(), want * k);
    CountBlock(view, binner, buffer.data(), got / k, counts);
    if (got < want * k) return done * k + got;
    done += want;
    if ((sinceCheck += want) >= kCancelCheck) {
      sinceCheck = 0;
      if (Stopped(stopped)) break;
    }
  }
  return done * k;
}
