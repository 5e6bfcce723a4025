#pragma once
// The GoogleTest fixture of the big-integer tests: sets the digit base the test asks for,
// records messages, uses ',' as the thousands separator, and checks at the end that no
// message was left unchecked and that every scratch value was given back. The default base
// and the format settings are restored afterwards. Also the one list of bases the randomised
// tests run at, and the checks they share.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
  // The messages shown since the last call, which are thereby checked.
  std::vector<std::string> TakeMessages() { return std::exchange(messages.texts, {}); }

  TMessageRecorder messages;

 private:
  TFormatSettings savedFormat_;
};

// The same, run once per digit base of the parameter.
class TBigIntBaseTest : public TBigIntTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override { UseBase(GetParam()); }
};

// The digit bases the randomised tests run at: the default, the smallest (the most groups), one
// of an odd number of digits, and the largest (whose intermediates are the largest).
inline constexpr int32_t kTestBases[] = {100000, 10, 1000, 1000000};

// Expects x in normal form holding the value of want.
inline void ExpectValue(const TInteger& x, const TMpz& want) {
  EXPECT_EQ(NormalFormDefect(x), "") << Describe(x);
  EXPECT_EQ(x.ConvertToDecimalString(false), want.Text());
}

// Success when x is in normal form, else the defect.
inline ::testing::AssertionResult IsNormal(const TInteger& x) {
  const std::string defect = NormalFormDefect(x);
  if (defect.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << defect << ": " << Describe(x);
}

// For SCOPED_TRACE in randomised tests: the seed, and how to replay it.
inline std::string SeedText() {
  return "seed " + std::to_string(TestSeed()) + " (BIGINT_TEST_SEED replays it)";
}
