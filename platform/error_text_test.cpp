/*
 * Checks the added full stop and the escaping of control characters, edge cases included.
 */
#include "platform/error_text.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, AddsFullStopOnlyWhenMissing) {
  EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorBoxText("Already ends."), "Already ends.");
  EXPECT_EQ(ErrorBoxText(""), ".");
}

TEST(EscapedText, WritesControlCharactersAsHexAndKeepsTheRest) {
  using namespace std::string_literals;
  EXPECT_EQ(EscapedText("data@1.bin"), "data@1.bin");
  // The s suffix keeps the zero byte and what follows; a plain literal would end there.
  EXPECT_EQ(EscapedText("a\0b"s), "a\\x00b");
  // The escape byte is made visible, while the printable "[2J" after it stays.
  EXPECT_EQ(EscapedText("line\r\n\x1b[2J\x7f"), "line\\x0d\\x0a\\x1b[2J\\x7f");
  EXPECT_EQ(EscapedText("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");  // UTF-8 stays as it is
}
