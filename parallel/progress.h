#pragma once
// The progress of a long run: counters the workers add to, and one line on a stream (the
// runner's stderr) that shows them a few times a second and is cleared at the end.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>

// What the workers have drawn so far; safe to add to from any thread.
class TProgressCounter {
 public:
  void AddSamples(uint64_t n) noexcept { samples_.fetch_add(n, std::memory_order_relaxed); }
  void AddTrials(uint64_t n) noexcept { trials_.fetch_add(n, std::memory_order_relaxed); }
  uint64_t Samples() const noexcept { return samples_.load(std::memory_order_relaxed); }
  uint64_t Trials() const noexcept { return trials_.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> samples_{0}, trials_{0};
};

// The text of the progress line, e.g. "trials 412 of 1000, 312.4 M samples/s, 0:00:02 left"
// (or "MiB 412 of 1000, ..." with the unit "MiB"); the rate and the time left appear once the
// rate is known (above 0).
std::string ProgressText(uint64_t trialsDone, uint64_t trials, double samplesPerSecond,
                         double secondsLeft, const std::string& unit = "trials");

// Shows the counter's progress on one line of the stream while it lives: at once, then every
// quarter of a second, each time over the previous text ("\r", padded with blanks). The line
// is blanked out when it ends, leaving the cursor at its start.
class TProgressLine {
 public:
  // The counter's trials are counted in `unit` (trials, or MiB of a stream).
  TProgressLine(const TProgressCounter& counter, uint64_t trials, uint64_t samplesPerTrial,
                std::ostream& stream, std::string unit = "trials");
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // Blanks the progress line, runs `write`, which puts whole lines on this stream or another
  // one showing on the same terminal (flushed), and draws the progress line again below them.
  void WriteAbove(const std::function<void()>& write);

 private:
  void Blank();  // with the mutex held
  void Draw();   // with the mutex held

  const TProgressCounter& counter_;
  const uint64_t trials_, totalSamples_;
  const std::string unit_;
  std::ostream& stream_;
  const std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  size_t width_ = 0;  // length of the text on the line now
  std::jthread thread_;
};
