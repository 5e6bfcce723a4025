/*
 * Keeps one pump for the whole program in a function-local static, created empty on first use.
 */
#include "platform/message_pump.h"

#include <utility>

namespace {

std::function<void()>& CurrentPump() {
  static std::function<void()> pump;
  return pump;
}

}  // namespace

std::function<void()> SetMessagePump(std::function<void()> pump) {
  return std::exchange(CurrentPump(), std::move(pump));
}

void ProcessMessages() {
  if (CurrentPump()) CurrentPump()();
}
