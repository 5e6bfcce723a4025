#pragma once
// A GoogleTest fixture for the big-integer tests: sets the digit base the test asks for,
// records messages, uses ',' as the thousands separator, and checks at the end that no
// message was shown and that every scratch value was given back. The default base and the
// format settings are restored afterwards.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bigint/test_support.h"
#include "bigint/tinteger.h"
#include "platform/format.h"
#include "platform/message_recorder.h"

class TBigIntTest : public ::testing::Test {
 protected:
  TBigIntTest() : savedFormat_(FormatSettings) {
    FormatSettings.ThousandSeparator = std::string(1, ',');
  }
  void UseBase(int32_t base) { SetDigitBase(base); }
  void TearDown() override {
    EXPECT_TRUE(messages.texts.empty()) << "first message: " << messages.texts.front();
    EXPECT_EQ(ScratchCount, 0);
    SetDigitBase(100000);
    FormatSettings = savedFormat_;
  }

  TMessageRecorder messages;

 private:
  TFormatSettings savedFormat_;
};

// Expects x in normal form holding the value of want.
inline void ExpectValue(const TInteger& x, const TMpz& want) {
  EXPECT_EQ(NormalFormDefect(x), "") << Describe(x);
  EXPECT_EQ(x.ConvertToDecimalString(false), want.Text());
}

// The same, run once per digit base of the parameter.
class TBigIntBaseTest : public TBigIntTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override { UseBase(GetParam()); }
};

// For SCOPED_TRACE in randomised tests: the seed, and how to replay it.
inline std::string SeedText() {
  return "seed " + std::to_string(TestSeed()) + " (BIGINT_TEST_SEED replays it)";
}

// The digit bases the randomised tests run at: the default, a small one and the largest.
inline constexpr int32_t kTestBases[] = {100000, 1000, 1000000};
