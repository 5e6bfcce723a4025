/*
 * Pins the dice block to the character and checks that a second run appends the same text to the
 * page.
 */
#include "procedures/dice.h"

#include <gtest/gtest.h>

#include "platform/message_recorder.h"
#include "procedures/page_lines.h"
#include "procedures/shared_results.h"

namespace {

// Rows end in three spaces that the row format writes, and the comparison is exact, so trimming
// them would fail the test. The low set's 1.1417 comes from deviations of at most 1 per sum, such
// as (3 - 4)^2 / 4 = 0.25 for the sum 2.
const std::vector<std::string> kDiceBlock = {
    "",
    " Expected    Observed    Large Values  Low Values",
    "                            Test           Test",
    " 4               2               4               3   ",
    " 8               4              10               7   ",
    "12              10              10              11   ",
    "16              12              13              15   ",
    "20              22              20              19   ",
    "24              29              18              24   ",
    "20              21              18              21   ",
    "16              15              11              17   ",
    "12              14              13              13   ",
    " 8               9              14               9   ",
    " 4               6              13               5   ",
    "",
    "DF=10",
    "Probability = Chance that drawing 11 samples from the expected distribution would have a "
    "Chi-Sq value >= the observed Chi-Sq.",
    " Chi-squared Observed: 7.1458, Probability  0.7116",
    " Chi-squared Too High Demo: 29.4917, Probability  0.0010",
    " Chi-squared Too Low Demo:  1.1417, Probability  0.9997",
};

TEST(TolvaExample, EveryPressAppendsTheSameBlock) {
  TMessageRecorder recorder;
  TPageLines page;
  // Cleared first, so that the 10 checked below must come from this run and not from an earlier
  // test.
  ResultDF = 0;
  TolvaExample(page.Sink());
  EXPECT_EQ(page.lines, kDiceBlock);
  EXPECT_EQ(ResultDF, 10);
  TolvaExample(page.Sink());
  // The page keeps both runs; the second block starts after the first 20 lines.
  EXPECT_EQ(std::vector<std::string>(page.lines.begin() + 20, page.lines.end()), kDiceBlock);
  EXPECT_TRUE(recorder.texts.empty());
}

}  // namespace
