#include "parallel/ordered_blocks.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interrupt.h"

namespace {

// How often a waiting caller looks at the stop request.
constexpr std::chrono::milliseconds kStopPoll{20};

// The state the workers and the caller share.
class TBlockQueue {
 public:
  TBlockQueue(size_t count, size_t ahead) : count_(count), ahead_(ahead), made_(count, false) {}

  // The next block a worker may make, or false once there is none or the run stops.
  bool Take(size_t& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || next_ == count_ || next_ < consumed_ + ahead_; });
    if (stop_ || next_ == count_) return false;
    block = next_++;
    return true;
  }

  void Made(size_t block) {
    {
      const std::lock_guard lock(mutex_);
      made_[block] = true;
    }
    changed_.notify_all();
  }

  // A worker could not make the block: no further blocks are handed out, and the caller meets
  // the failure when it reaches that block, after the blocks before it.
  void Fail(size_t block, std::exception_ptr failure) {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_ || block < failedBlock_) {
        failure_ = failure;
        failedBlock_ = block;
      }
      stop_ = true;
    }
    changed_.notify_all();
  }

  // Waits until the block is made; rethrows its worker's failure, or EInterrupted on a stop
  // request.
  void AwaitMade(size_t block) {
    std::unique_lock lock(mutex_);
    for (;;) {
      ThrowIfInterrupted();
      if (made_[block]) return;
      if (failure_ && failedBlock_ == block) std::rethrow_exception(failure_);
      changed_.wait_for(lock, kStopPoll);
    }
  }

  void Consumed() {
    {
      const std::lock_guard lock(mutex_);
      ++consumed_;
    }
    changed_.notify_all();
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
  }

 private:
  const size_t count_, ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0, consumed_ = 0;
  std::vector<bool> made_;
  bool stop_ = false;
  std::exception_ptr failure_;
  size_t failedBlock_ = 0;
};

void Work(TBlockQueue& queue, const TBlockProducer& produce, const std::stop_token& stop) {
  size_t block = 0;
  while (queue.Take(block)) {
    try {
      produce(block, stop);
    } catch (...) {
      queue.Fail(block, std::current_exception());
      return;
    }
    queue.Made(block);
  }
}

// Stops the workers when the caller leaves, by the normal way or by an exception; declared
// after the threads, so it runs before they are joined.
struct TStopOnExit {
  TBlockQueue& queue;
  std::vector<std::jthread>& workers;
  ~TStopOnExit() {
    for (std::jthread& worker : workers) worker.request_stop();
    queue.Stop();
  }
};

}  // namespace

void RunBlocksInOrder(size_t count, unsigned jobs, size_t ahead, const TBlockProducer& produce,
                      const TBlockConsumer& consume) {
  if (jobs <= 1 || count <= 1) {
    for (size_t block = 0; block < count; ++block) {
      ThrowIfInterrupted();
      produce(block, std::stop_token());
      consume(block);
    }
    return;
  }
  TBlockQueue queue(count, ahead);
  std::vector<std::jthread> workers;
  const TStopOnExit stopOnExit{queue, workers};
  for (unsigned j = 0; j < jobs; ++j)
    workers.emplace_back(
        [&queue, &produce](const std::stop_token& stop) { Work(queue, produce, stop); });
  for (size_t block = 0; block < count; ++block) {
    queue.AwaitMade(block);
    consume(block);
    queue.Consumed();
  }
}
