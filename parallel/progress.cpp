/*
 * Builds the text of a progress line and keeps it fresh from a background thread for as long as
 * the object lives. That thread and WriteAbove take the same mutex, so the stream and the
 * remembered width belong to one of them at a time; Blank and Draw take no lock themselves. Draw
 * reads the counter afresh each time and derives the rate and the time left from the average since
 * the start. The destructor ends the thread before blanking, so no redraw can follow.
 */
#include "parallel/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kPeriod{250};

std::string Rate(double perSecond) {
  struct TScale {
    double unit;
    const char* prefix;
  };
  // Largest unit first, as the first that fits is taken: 12345 gives "12.3 k", and anything below
  // 1000 falls through to a whole number.
  constexpr TScale kScales[] = {{1e9, " G"}, {1e6, " M"}, {1e3, " k"}};
  char text[48];
  for (const TScale& scale : kScales) {
    if (perSecond >= scale.unit) {
      std::snprintf(text, sizeof text, "%.1f%s samples/s", perSecond / scale.unit, scale.prefix);
      return text;
    }
  }
  std::snprintf(text, sizeof text, "%.0f samples/s", perSecond);
  return text;
}

std::string Duration(double seconds) {
  // Rounded up, so that 2.2 seconds show as 0:00:03 and 0:00:00 appears only when nothing is left.
  const auto whole = static_cast<unsigned long long>(std::ceil(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressText(uint64_t trialsDone, uint64_t trials, double samplesPerSecond,
                         double secondsLeft, const std::string& unit) {
  std::string text = unit + " " + std::to_string(trialsDone) + " of " + std::to_string(trials);
  if (samplesPerSecond > 0)
    text += ", " + Rate(samplesPerSecond) + ", " + Duration(secondsLeft) + " left";
  return text;
}

TProgressLine::TProgressLine(const TProgressCounter& counter, uint64_t trials,
                             uint64_t samplesPerTrial, std::ostream& stream, std::string unit)
    : counter_(counter),
      trials_(trials),
      totalSamples_(trials * samplesPerTrial),
      unit_(std::move(unit)),
      stream_(stream),
      start_(std::chrono::steady_clock::now()) {
  // Held to the end of the constructor, so the new thread cannot draw before the first text is out
  // and thread_ is set.
  const std::lock_guard lock(mutex_);
  Draw();
  thread_ = std::jthread([this](const std::stop_token& stop) {
    std::unique_lock held(mutex_);
    // The predicate is always false, so a spurious wake-up just waits on; the wait ends after
    // kPeriod or on a stop request, and the second test tells these apart. The mutex is free
    // during the wait, which lets WriteAbove in.
    while (!wake_.wait_for(held, stop, kPeriod, [] { return false; }) && !stop.stop_requested())
      Draw();
  });
}

TProgressLine::~TProgressLine() {
  // The request also wakes the waiting thread, so the join need not sit out the period. After it
  // nobody else can draw, and Blank needs no lock.
  thread_.request_stop();
  thread_.join();
  Blank();
}

void TProgressLine::WriteAbove(const std::function<void()>& write) {
  const std::lock_guard lock(mutex_);
  Blank();
  write();
  Draw();
}

void TProgressLine::Blank() {
  stream_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
}

void TProgressLine::Draw() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const uint64_t samples = counter_.Samples();
  const double rate = seconds > 0 ? static_cast<double>(samples) / seconds : 0;
  // Clamped, because the unsigned difference would wrap to a huge number if more samples were
  // counted than planned.
  const uint64_t remaining = totalSamples_ - std::min(samples, totalSamples_);
  const double left = rate > 0 ? static_cast<double>(remaining) / rate : 0;
  const std::string text = ProgressText(counter_.Trials(), trials_, rate, left, unit_);
  stream_ << '\r' << text;
  // A shorter text would otherwise leave the tail of the previous one on the line.
  if (text.size() < width_) stream_ << std::string(width_ - text.size(), ' ');
  stream_ << std::flush;
  width_ = text.size();
}
