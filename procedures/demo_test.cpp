/*
 * Pins the demonstration's printed block and the shared results it leaves, which holds only while
 * each run restarts from the same seed.
 */
#include "procedures/demo.h"

#include <gtest/gtest.h>

#include "platform/extended_testing.h"
#include "platform/message_recorder.h"
#include "procedures/page_lines.h"
#include "procedures/shared_results.h"

namespace {

// The observed column adds up to 1912; the other 88 of the 2000 draws were 3 or more.
const std::vector<std::string> kDemoBlock = {
    "Expected      Observed",
    "   516           532",
    "   383           376",
    "   283           285",
    "   210           226",
    "   156           180",
    "   115            95",
    "    85            75",
    "    63            61",
    "    47            40",
    "    35            42",
    "",
    "DF=10",
    "Probability = Chance that true Chi-Sq is greater than observed",
    "Chi-squared:    13.0850",
    "Probability:     0.2190",
};

TEST(ChiSquaredDemo, EveryPressAppendsTheSameBlock) {
  TMessageRecorder recorder;
  TPageLines page;
  ChiSquaredDemo(page.Sink());
  EXPECT_EQ(page.lines, kDemoBlock);
  ChiSquaredDemo(page.Sink());
  ASSERT_EQ(page.lines.size(), 2 * kDemoBlock.size());
  EXPECT_EQ(std::vector<std::string>(page.lines.begin() + 16, page.lines.end()), kDemoBlock);
  EXPECT_TRUE(recorder.texts.empty());
}

TEST(ChiSquaredDemo, LeavesItsResultsInTheSharedVariables) {
  TPageLines page;
  ChiSquaredDemo(page.Sink());
  EXPECT_EQ(ResultDF, 10);
  // The tolerance is half a unit of the fourth decimal, the precision of the printed value.
  EXPECT_TRUE(NearExtended(ResultChiSq, 13.0850L, 0.00005L));
  EXPECT_TRUE(NearExtended(ResultProb, 0.2190L, 0.00005L));
}

}  // namespace
