#pragma once
// The blocks of a run that read one source in order take the source in turns, block 0 first,
// so that each block gets the values that follow the previous block's.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

// A run the caller cancelled, on its way out of the workers.
struct TRunCancelled {};

// Whose turn it is to read a source.
struct TReadTurns {
  std::mutex mutex;
  std::condition_variable_any changed;
  size_t turn = 0;  // the block that may read the source now
};

// Holds the source for one block, from its turn until it passes the turn on, also on a throw.
// Throws TRunCancelled when the stop is requested while it waits.
class TReadTurn {
 public:
  TReadTurn(TReadTurns& turns, size_t block, const std::stop_token& stop) : turns_(turns) {
    std::unique_lock lock(turns.mutex);
    if (!turns.changed.wait(lock, stop, [&] { return turns.turn == block; }))
      throw TRunCancelled();
  }
  ~TReadTurn() {
    {
      const std::lock_guard lock(turns_.mutex);
      ++turns_.turn;
    }
    turns_.changed.notify_all();
  }
  TReadTurn(const TReadTurn&) = delete;
  TReadTurn& operator=(const TReadTurn&) = delete;

 private:
  TReadTurns& turns_;
};
