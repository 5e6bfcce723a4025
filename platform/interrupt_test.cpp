#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Interrupt, SigintRequestsAStopThatThrowsUntilCleared) {
  InstallInterruptHandler();
  ClearInterrupt();
  EXPECT_NO_THROW(ThrowIfInterrupted());
  ASSERT_EQ(std::raise(SIGINT), 0);  // the process goes on: the handler only records it
  EXPECT_TRUE(InterruptRequested());
  EXPECT_THROW(ThrowIfInterrupted(), EInterrupted);
  EXPECT_THROW(ThrowIfInterrupted(), EInterrupted);  // the request stays until withdrawn
  ClearInterrupt();
  EXPECT_FALSE(InterruptRequested());
  EXPECT_NO_THROW(ThrowIfInterrupted());
}

TEST(Interrupt, TheProgramCanRequestAStopItself) {
  ClearInterrupt();
  RequestInterrupt();
  EXPECT_THROW(ThrowIfInterrupted(), EInterrupted);
  ClearInterrupt();
}

}  // namespace
