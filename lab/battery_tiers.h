#pragma once
// The battery's tiers: fixed lists of tests with their options, all run on one stream.
//   quick     a first look, about a second
//   standard  the default
//   deep      more data and finer cells

#include <cstdint>
#include <string>
#include <vector>

#include "lab/views.h"

// One test of a tier: a view with its bins.
struct TBatteryTest {
  TLabView view = TLabView::Bins;
  uint32_t bins = 10;  // 256 for the bytes view
};

// The test's name as the tables show it ("pairs") and its options ("--bins 256", "" for bytes).
std::string BatteryTestName(const TBatteryTest& test);
std::string BatteryTestOptions(const TBatteryTest& test);

struct TBatteryTier {
  std::string name;
  std::string purpose;  // one line for --list
  uint64_t length;      // bytes of the stream a run reads (without --until)
  std::vector<TBatteryTest> tests;
};

// The tiers, quick first.
const std::vector<TBatteryTier>& BatteryTiers();

// The tier of a name, or nullptr.
const TBatteryTier* FindBatteryTier(const std::string& name);
