#include "platform/nearest_names.h"

#include <gtest/gtest.h>

TEST(NearestNames, RanksByEditDistanceWithoutRegardToCase) {
  const std::vector<std::string> commands = {"demo", "dice", "digits", "quantiles", "test", "merge"};
  // Swapped letters cost two substitutions, so "test" is at distance 2.
  EXPECT_EQ(NearestNames("tset", commands, 1), std::vector<std::string>{"test"});
  EXPECT_EQ(NearestNames("MERGE", commands, 1), std::vector<std::string>{"merge"});
  // "dice" needs one insertion; "demo" follows at 3, ahead of "digits" and "test" at 4.
  EXPECT_EQ(NearestNames("dic", commands, 2), (std::vector<std::string>{"dice", "demo"}));
  EXPECT_TRUE(SameNameIgnoringCase("RANDU", "randu"));
  EXPECT_FALSE(SameNameIgnoringCase("randu", "rand"));
}
