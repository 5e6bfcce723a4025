#include "platform/interrupt.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, hence safe to set from the signal handler.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { RequestInterrupt(); }

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR and can look at the request
  sigaction(SIGINT, &action, nullptr);
}

void RequestInterrupt() noexcept { stopRequested.store(true, std::memory_order_relaxed); }

void ClearInterrupt() noexcept { stopRequested.store(false, std::memory_order_relaxed); }

bool InterruptRequested() noexcept { return stopRequested.load(std::memory_order_relaxed); }

void ThrowIfInterrupted() {
  if (InterruptRequested()) throw EInterrupted();
}
