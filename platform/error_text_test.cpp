#include "platform/error_text.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, AddsFullStopOnlyWhenMissing) {
  EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorBoxText("Already ends."), "Already ends.");
  EXPECT_EQ(ErrorBoxText(""), ".");
}
