// Bit windows: which bits they take, what they refuse, and that a run through them jumps
// ahead like its source.

#include <gtest/gtest.h>

#include "lab/bit_window.h"
#include "lab/generators.h"
#include "lab/lab_errors.h"
#include "lab/lab_run.h"
#include "lab/lab_testing.h"
#include "lab/tests/tests_testing.h"

namespace {

TEST(BitWindow, TakesTheBitsOfTheOffsetFromTheMinimum) {
  auto pcg = OpenGenerator("pcg32", 5), plain = OpenGenerator("pcg32", 5);
  const auto window = OpenBitWindow(std::move(pcg), {3, 10});
  EXPECT_EQ(window->Name(), "pcg32@5 bits 3..10");
  EXPECT_EQ(window->Range().span, 255u);
  uint64_t got[100], want[100];
  ASSERT_EQ(window->Fill(got, 100), 100u);
  ASSERT_EQ(plain->Fill(want, 100), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], (want[i] >> 3) & 255) << i;
  // A jumping source jumps through its window.
  const auto later = window->OpenAtValue(60);
  ASSERT_NE(later, nullptr);
  uint64_t again[40];
  ASSERT_EQ(later->Fill(again, 40), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(again[i], got[60 + i]);
}

TEST(BitWindow, WindowsTheOffsetNotTheValue) {
  // Values 5 ... 20 as offsets 0 ... 15 (a source hands out v - MIN): values 7, 20 and 17 have
  // offsets 2, 15 and 12, whose bits 2..3 are 0, 3 and 3.
  auto list = std::make_unique<TListSource>(TValueRange{5, 15}, std::vector<uint64_t>{2, 15, 12});
  const auto window = OpenBitWindow(std::move(list), {2, 3});
  uint64_t got[3];
  ASSERT_EQ(window->Fill(got, 3), 3u);
  EXPECT_EQ(got[0], 0u);
  EXPECT_EQ(got[1], 3u);
  EXPECT_EQ(got[2], 3u);
}

TEST(BitWindow, ParsesAndRefusesWithTheReason) {
  EXPECT_EQ(ParseBitWindow("0..7")->Width(), 8);
  EXPECT_EQ(ParseBitWindow("63..63")->lo, 63);
  for (const char* bad : {"", "7..0", "0..64", "-1..3", "3", "a..b", "0...3"})
    EXPECT_FALSE(ParseBitWindow(bad)) << bad;
  const auto refusal = BitWindowRefusal({1, 2147483646}, {0, 7});
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("not a power of two"), std::string::npos) << *refusal;
  const auto beyond = BitWindowRefusal({0, 0xFFFFFFFFu}, {28, 32});
  ASSERT_TRUE(beyond);
  EXPECT_NE(beyond->find("bits 0..31"), std::string::npos) << *beyond;
  EXPECT_FALSE(BitWindowRefusal({0, ~uint64_t{0}}, {0, 63}));
  EXPECT_THROW(OpenBitWindow(OpenGenerator("minstd", 1), {0, 3}), TLabArgumentError);
}

TEST(BitWindow, LowBitsOfAPowerOfTwoLcgFailTheViewsTheTopBitsPass) {
  // rand48's lowest bits have short periods; its top bits do not.
  const auto low = OpenBitWindow(OpenGenerator("rand48", 1), {0, 3});
  const auto high = OpenBitWindow(OpenGenerator("rand48", 1), {28, 31});
  const TLabRun run = RunLab(Params(TLabView::Pairs, 16, 10, 100000), {low.get(), high.get()});
  EXPECT_EQ(run.sources[0].verdict, TVerdict::Fail);
  EXPECT_EQ(run.sources[1].verdict, TVerdict::Pass);
}

}  // namespace
