#pragma once
// The battery's tiers: fixed lists of tests with their options, all run on one stream.
//   quick     a first look, about a second
//   standard  the default
//   deep      more data and finer cells

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/bit_window.h"
#include "lab/lab_test.h"
#include "lab/value_source.h"
#include "platform/extended.h"

// One test of a tier: a view or a test of the catalogue with its options, on the values or on
// a bit window of them.
struct TBatteryTest {
  std::string test;                         // bins, pairs, triples, bytes, or a test's name
  std::map<std::string, Extended> options;  // a view's bins ("bins"), or the test's own
  std::optional<TBitWindow> bits;           // none: the values themselves
  uint32_t share = 1;  // counts the first 1/share of every block of the stream (slow tests)
};

// The test's name as the tables show it ("pairs") and its options ("--bits 0..3 --size 128",
// "" for none; a share of the stream is added as "[1/8]").
std::string BatteryTestName(const TBatteryTest& test);
std::string BatteryTestOptions(const TBatteryTest& test);

// The range the test sees of a source's range: the window's 2^w values, or the range itself.
// None when the window cannot take the range.
std::optional<TValueRange> BatteryTestRange(const TBatteryTest& test, const TValueRange& range);

// The test for the values it sees (BatteryTestRange). Throws TLabArgumentError when the test
// cannot take them.
std::unique_ptr<TLabTest> MakeBatteryTest(const TBatteryTest& test, const TValueRange& range);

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
