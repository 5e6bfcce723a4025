/*
 * Counts the samples of one trial into the caller's cells and answers questions about views from
 * their table. CountTrial takes one of three paths: raw bytes through NextBytes, a source that
 * counts its own samples, or blocks of values read with Fill and binned here. Each path adds to
 * counts without clearing them and looks at the stop check about every 2^20 samples. The result is
 * in values or bytes, not samples, so a pairs trial of N samples returns 2 N when complete.
 */
#include "lab/views.h"

#include <vector>

#include "lab/sample_counting.h"

namespace {

constexpr uint64_t kCancelCheck = uint64_t{1} << 20;  // samples between looks at the flag

// Counts samples of values with the binner's way chosen once for the block.
void CountBlock(TLabView view, const TBinner& binner, const uint64_t* v, size_t samples,
                uint32_t* counts) {
  binner.WithBinFunction([&](const auto& bin) {
    // The pointer is captured by reference, so each call hands out the next value of the block.
    CountSamplesOf(view, [&v] { return *v++; }, samples, binner.Bins(), counts, bin);
  });
}

// An empty function, the default argument of CountTrial, must not be called: it would throw.
bool Stopped(const TStopCheck& stopped) { return stopped && stopped(); }

uint64_t CountBytes(TValueSource& source, uint64_t N, uint32_t* counts,
                    const TStopCheck& stopped) {
  uint64_t read = 0, sinceCheck = 0;
  while (read < N) {
    const uint8_t* bytes = nullptr;
    // Asking for no more than what is left keeps the source at the first byte of the next trial.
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
  for (const TLabViewFacts& facts : kLabViews)
    if (name == facts.name) return facts.view;
  return std::nullopt;
}

const char* ViewName(TLabView view) { return ViewFacts(view).name; }

int ValuesPerSample(TLabView view) { return ViewFacts(view).valuesPerSample; }

const char* SampleNoun(TLabView view) { return ViewFacts(view).sampleNoun; }

uint64_t CountTrial(TValueSource& source, TLabView view, const TBinner& binner, uint64_t N,
                    uint32_t* counts, const TStopCheck& stopped) {
  if (view == TLabView::Bytes) return CountBytes(source, N, counts, stopped);
  // Tested after the bytes view has been dealt with, since CountSamples takes only bins, pairs or
  // triples.
  if (auto* self = dynamic_cast<TSelfCountingSource*>(&source)) {
    for (uint64_t done = 0; done < N;) {
      const uint64_t n = N - done < kCancelCheck ? N - done : kCancelCheck;
      self->CountSamples(view, binner, n, counts);
      done += n;
      // No look at the flag after the last chunk: a trial that is complete counts as complete.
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
    // The input ended. Values of an unfinished sample are read but not counted: 7 values of
    // triples count as two samples, yet all 7 are in the result.
    if (got < want * k) return done * k + got;
    done += want;
    if ((sinceCheck += want) >= kCancelCheck) {
      sinceCheck = 0;
      if (Stopped(stopped)) break;
    }
  }
  return done * k;
}
