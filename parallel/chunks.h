#pragma once
// Long loops cut into chunks, so that a worker reports its progress and notices a stop request
// within a fraction of a millisecond.

#include <cstdint>
#include <stop_token>

#include "parallel/progress.h"
#include "platform/interrupt.h"

inline constexpr int64_t kChunkLength = 1 << 16;

// Calls work(n) for consecutive chunks of n <= kChunkLength samples that add up to `total`.
// Before each chunk it throws EInterrupted when the run (stop) or the process
// (platform/interrupt.h) asks to stop; after each it adds n to the progress's samples.
template <class TWork>
void ForEachChunk(int64_t total, const std::stop_token& stop, TProgressCounter* progress,
                  TWork&& work) {
  for (int64_t done = 0; done < total;) {
    if (stop.stop_requested()) throw EInterrupted();
    ThrowIfInterrupted();
    const int64_t n = total - done < kChunkLength ? total - done : kChunkLength;
    work(static_cast<int32_t>(n));
    if (progress) progress->AddSamples(static_cast<uint64_t>(n));
    done += n;
  }
}
