#include "lab/level_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

TEST(LevelFromText, TakesDecimalNumbersStrictlyBetweenZeroAndAHalf) {
  const std::pair<const char*, Extended> taken[] = {
      {"0.0001", 0.0001L}, {"+0.001", 0.001L}, {"1e-3", 0.001L},     {"+1E-3", 0.001L},
      {".05", 0.05L},      {" 0.01\t", 0.01L}, {"0.49999", 0.49999L}};
  for (const auto& [text, level] : taken)
    EXPECT_EQ(LevelFromText(text), level) << '"' << text << '"';
  for (const char* text :
       {"0x1p-10", "0X1P-10", "0.5", "0", "-0.1", "+-0.1", "++0.1", "-0", "1e-5000", "inf", "nan",
        "", " ", "+", "1e-3x", "0,001", "0.001 0.002", "0.1\n"})
    EXPECT_EQ(LevelFromText(text), std::nullopt) << '"' << text << '"';
}

TEST(LevelFromText, ReadsToTheFullPrecisionOfExtended) {
  // 0.1 has no exact binary value: the extended reading is nearer than the double one.
  const std::optional<Extended> level = LevelFromText("0.1");
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(*level, 0.1L);
  EXPECT_NE(*level, static_cast<Extended>(0.1));
  // The smallest level above 0 that Extended holds without losing precision is taken as such.
  EXPECT_EQ(LevelFromText("3.3621031431120935063e-4932"), 3.3621031431120935063e-4932L);
}
