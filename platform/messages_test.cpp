/*
 * Checks that messages and pump calls reach whatever is installed at that moment. Handler and pump
 * are global state, so each test puts back the handler it found or removes its pump.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include "platform/message_pump.h"
#include "platform/message_recorder.h"

namespace {

TEST(Messages, RecorderSeesTextsInOrderAndRestoresPrevious) {
  std::vector<std::string> outer;
  const TMessageHandler saved =
      SetMessageHandler([&outer](const std::string& text) { outer.push_back(text); });
  {
    // The inner scope matters: the recorder's destructor reinstalls the outer handler before
    // "third" is shown.
    TMessageRecorder recorder;
    ShowMessage("first");
    ShowMessage("second");
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"first", "second"}));
  }
  ShowMessage("third");
  EXPECT_EQ(outer, std::vector<std::string>{"third"});
  SetMessageHandler(saved);
}

TEST(Messages, DefaultHandlerWritesWarningToStderr) {
  // The empty handler selects the default, whatever was installed before.
  const TMessageHandler saved = SetMessageHandler({});
  testing::internal::CaptureStderr();
  ShowMessage("pause in GSER - x less than 0");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: pause in GSER - x less than 0\n");
  SetMessageHandler(saved);
}

TEST(MessagePump, RunsOnlyWhenInstalled) {
  ProcessMessages();  // no pump: nothing happens
  int calls = 0;
  SetMessagePump([&calls] { ++calls; });
  ProcessMessages();
  ProcessMessages();
  SetMessagePump({});
  ProcessMessages();
  EXPECT_EQ(calls, 2);
}

}  // namespace
