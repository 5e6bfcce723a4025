#include "procedures/trial_draws.h"

#include <algorithm>
#include <mutex>

#include "parallel/chunks.h"
#include "parallel/jobs.h"
#include "parallel/ordered_blocks.h"
#include "parallel/trial_blocks.h"
#include "platform/system_random.h"
#include "rng/lcg64.h"

// A worker starts its block of trials at a guess of where the block begins in each stream: the
// block's accepted values before it, plus the values drawn again before it that are known when
// the worker starts. Values drawn again further back than the worker can know (in blocks still
// being drawn) make the guess early by some accepted values: the worker's trials then each
// begin and end that many accepted values early. The caller's thread, which learns every
// block's true beginning in turn, mends that shift: it takes away the counts of the first
// `shift` accepted values of each trial and adds the `shift` values after its end. Whether a
// value is drawn again depends on the value alone, so the mended counts are the serial ones.

namespace {

enum TSide { kSide32 = 0, kSide64 = 1 };
constexpr TSide kSides[] = {kSide32, kSide64};

uint64_t& Drawn(TDrawPlace& place, TSide side) {
  return side == kSide32 ? place.drawn32 : place.drawn64;
}

std::vector<uint64_t>& Redrawn(TDrawPlace& place, TSide side) {
  return side == kSide32 ? place.redrawn32 : place.redrawn64;
}

// What the caller's thread knows of one generator's stream: where the next trial truly begins,
// and every position before it whose value was drawn again, in order.
struct TStreamLedger {
  uint64_t start = 0;
  std::vector<uint64_t> redrawn;

  uint64_t RedrawnBefore(uint64_t position) const {
    return static_cast<uint64_t>(std::lower_bound(redrawn.begin(), redrawn.end(), position) -
                                 redrawn.begin());
  }

  // A position at or before the beginning of the trials that follow `accepted` accepted values:
  // those values and the known values drawn again among them. It never lies beyond the true
  // beginning, as the known positions are some of the true ones.
  uint64_t Guess(uint64_t accepted) const {
    for (uint64_t guess = accepted;;) {
      const uint64_t next = accepted + RedrawnBefore(guess);
      if (next == guess) return guess;
      guess = next;
    }
  }

  // The accepted values between a position at or before the true start and the start.
  uint64_t ShiftFrom(uint64_t position) const {
    return start - position - (RedrawnBefore(start) - RedrawnBefore(position));
  }

  // Adds the positions (in order) that lie beyond the known ones.
  void Record(const std::vector<uint64_t>& found) {
    for (const uint64_t position : found)
      if (position >= start && (redrawn.empty() || position > redrawn.back()))
        redrawn.push_back(position);
  }
};

// One block's draws, as a worker made them.
struct TBlockDraws {
  std::vector<uint32_t> counts;      // per trial: the B counts of the 32-bit side, then the 64-bit
  std::vector<uint64_t> starts[2];   // per side: where each trial began, then where the last ended
  std::vector<uint64_t> redrawn[2];  // per side: the positions drawn again
};

// The accepted values of one side drawn from a position on: their counts and how many values
// they took.
struct TShiftDraws {
  std::vector<uint32_t> counts;
  uint64_t drawn = 0;
  std::vector<uint64_t> redrawn;
};

class TTrialDrawer {
 public:
  TTrialDrawer(int32_t B, int32_t N, int32_t T, uint32_t seed32, uint64_t seed64,
               const TTrialSampler& sampler, const TRunOptions& run, const TTrialConsumer& consume)
      : B_(B),
        N_(N),
        seed32_(seed32),
        seed64_(seed64),
        sampler_(sampler),
        progress_(run.progress),
        consume_(consume),
        requested_(ResolveJobs(run.jobs)),
        blocks_(T, TrialsPerBlock(T, requested_, 2 * B * int64_t{sizeof(uint32_t)} + 16)),
        jobs_(static_cast<unsigned>(std::min<size_t>(requested_, blocks_.Count()))),
        slots_(jobs_ <= 1 ? 1 : 4 * size_t{jobs_}),
        trial_(2 * static_cast<size_t>(B)) {}

  void Run() {
    RunBlocksInOrder(
        blocks_.Count(), jobs_, slots_.size(),
        [this](size_t block, const std::stop_token& stop) { Produce(block, stop); },
        [this](size_t block) { Consume(block); });
  }

 private:
  void PlaceAt(TDrawPlace& place, TSide side, uint64_t position) const {
    if (side == kSide32)
      place.state32 = JumpRandSeed(seed32_, position);
    else
      place.state64 = Lcg64Jump(seed64_, position);
    Drawn(place, side) = position;
  }

  // On a worker: draws the block's trials from the guessed beginnings.
  void Produce(size_t b, const std::stop_token& stop) {
    const TTrialBlock block = blocks_[b];
    TBlockDraws& draws = slots_[b % slots_.size()];
    const uint64_t accepted = static_cast<uint64_t>(block.first) * static_cast<uint64_t>(N_);
    TDrawPlace place;
    {
      const std::lock_guard lock(mutex_);
      for (const TSide side : kSides) PlaceAt(place, side, ledgers_[side].Guess(accepted));
    }
    const size_t trials = static_cast<size_t>(block.count);
    draws.counts.assign(trials * trial_.size(), 0u);
    for (const TSide side : kSides) draws.starts[side].resize(trials + 1);
    for (size_t k = 0; k <= trials; ++k) {
      for (const TSide side : kSides) draws.starts[side][k] = Drawn(place, side);
      if (k == trials) break;
      uint32_t* counts32 = draws.counts.data() + k * trial_.size();
      uint32_t* counts64 = counts32 + B_;
      ForEachChunk(N_, stop, progress_, [&](int32_t n) { sampler_(n, place, counts32, counts64); });
      if (progress_) progress_->AddTrials(1);
    }
    for (const TSide side : kSides) draws.redrawn[side] = std::move(Redrawn(place, side));
  }

  // The first `shift` accepted values of one side from a position on.
  TShiftDraws DrawShift(TSide side, uint64_t position, uint64_t shift) const {
    TDrawPlace place;
    PlaceAt(place, side, position);
    std::vector<uint32_t> counts(trial_.size());
    ForEachChunk(static_cast<int64_t>(shift), std::stop_token(), nullptr,
                 [&](int32_t n) { sampler_(n, place, counts.data(), counts.data() + B_); });
    const auto first = counts.begin() + (side == kSide32 ? 0 : B_);
    return {std::vector<uint32_t>(first, first + B_), Drawn(place, side) - position,
            std::move(Redrawn(place, side))};
  }

  // On the caller's thread: mends the block's shift, if any, and hands its trials over.
  void Consume(size_t b) {
    const TTrialBlock block = blocks_[b];
    const TBlockDraws& draws = slots_[b % slots_.size()];
    uint64_t shift[2], end[2];
    TShiftDraws before[2];
    for (const TSide side : kSides) {
      shift[side] = ledgers_[side].ShiftFrom(draws.starts[side][0]);
      if (shift[side] != 0) before[side] = DrawShift(side, draws.starts[side][0], shift[side]);
    }
    for (size_t k = 0; k < static_cast<size_t>(block.count); ++k) {
      const auto counts = draws.counts.begin() + static_cast<ptrdiff_t>(k * trial_.size());
      std::copy(counts, counts + static_cast<ptrdiff_t>(trial_.size()), trial_.begin());
      for (const TSide side : kSides) {
        end[side] = draws.starts[side][k + 1];
        if (shift[side] == 0) continue;
        TShiftDraws after = DrawShift(side, end[side], shift[side]);
        uint32_t* mended = trial_.data() + (side == kSide32 ? 0 : B_);
        for (int32_t j = 0; j < B_; ++j) mended[j] += after.counts[j] - before[side].counts[j];
        end[side] += after.drawn;
        before[side] = std::move(after);
      }
      consume_({static_cast<int32_t>(block.first + static_cast<int64_t>(k)) + 1, trial_.data(),
                trial_.data() + B_, JumpRandSeed(seed32_, end[kSide32]),
                Lcg64Jump(seed64_, end[kSide64])});
    }
    const std::lock_guard lock(mutex_);
    for (const TSide side : kSides) {
      TStreamLedger& ledger = ledgers_[side];
      ledger.Record(draws.redrawn[side]);
      ledger.Record(before[side].redrawn);
      ledger.start = end[side];
    }
  }

  const int32_t B_, N_;
  const uint32_t seed32_;
  const uint64_t seed64_;
  const TTrialSampler& sampler_;
  TProgressCounter* const progress_;
  const TTrialConsumer& consume_;
  const unsigned requested_;
  const TTrialBlocks blocks_;
  const unsigned jobs_;
  std::vector<TBlockDraws> slots_;
  std::vector<uint32_t> trial_;  // the trial being handed over
  std::mutex mutex_;             // guards the ledgers, which only the caller's thread changes
  TStreamLedger ledgers_[2];
};

}  // namespace

void DrawTrials(int32_t B, int32_t N, int32_t T, uint32_t seed32, uint64_t seed64,
                const TTrialSampler& sampler, const TRunOptions& run,
                const TTrialConsumer& consume) {
  TTrialDrawer(B, N, T, seed32, seed64, sampler, run, consume).Run();
}
