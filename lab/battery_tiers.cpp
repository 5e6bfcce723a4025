/*
 * Keeps the fixed lists of tests a battery run works through and turns an entry into what the run
 * needs: its text, the range it sees and a test object. A source's range goes first through
 * BatteryTestRange, which applies the entry's bit window or finds that it does not fit, and the
 * result goes to MakeBatteryTest. There a name is tried as a view before it is taken for a
 * catalogue test. The lists are built on first use and then only read, so pointers to a tier stay
 * valid.
 */
#include "lab/battery_tiers.h"

#include "lab/lab_errors.h"
#include "lab/lab_run.h"
#include "lab/test_catalogue.h"
#include "lab/views.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

// A test on the values, or on bits lo..hi of them.
TBatteryTest Test(std::string name, std::map<std::string, Extended> options = {},
                  uint32_t share = 1) {
  return {std::move(name), std::move(options), std::nullopt, share};
}
TBatteryTest Bits(int lo, int hi, std::string name, std::map<std::string, Extended> options = {},
                  uint32_t share = 1) {
  return {std::move(name), std::move(options), TBitWindow{lo, hi}, share};
}

// The option text of a value as the command line takes it.
std::string OptionValue(const TBatteryTest& test, const std::string& name, Extended value) {
  // An option the catalogue does not list, such as one of a name it does not know, falls through
  // to a plain whole number, and any fraction is cut off.
  if (const TTestInfo* info = FindTest(test.test))
    for (const TTestOption& option : info->options)
      if (option.name == name) return TestOptionText(option, value);
  return std::to_string(static_cast<uint64_t>(value));
}

}  // namespace

std::string BatteryTestName(const TBatteryTest& test) { return test.test; }

std::string BatteryTestOptions(const TBatteryTest& test) {
  std::string text = test.bits ? "--bits " + test.bits->Text() : "";
  // The options come out in the map's alphabetical order, whatever order the tier wrote them in.
  for (const auto& [name, value] : test.options)
    text += (text.empty() ? "--" : " --") + name + " " + OptionValue(test, name, value);
  // The share is bracketed because it is a property of the entry and not an option: birthday with
  // share 8 reads "[1/8]".
  if (test.share > 1) text += (text.empty() ? "[1/" : " [1/") + std::to_string(test.share) + "]";
  return text;
}

std::optional<TValueRange> BatteryTestRange(const TBatteryTest& test, const TValueRange& range) {
  if (!test.bits) return range;
  if (BitWindowRefusal(range, *test.bits)) return std::nullopt;
  const int width = test.bits->Width();
  // Shifting a 64-bit one by 64 is undefined, so the full width gets its mask directly. Bits 0..3
  // give 0..15.
  return TValueRange{0, width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1};
}

std::unique_ptr<TLabTest> MakeBatteryTest(const TBatteryTest& test, const TValueRange& range) {
  TLabParams params;
  if (const std::optional<TLabView> view = ParseView(test.test)) {
    params.view = *view;
    const auto bins = test.options.find("bins");
    params.bins = bins == test.options.end() ? 256 : static_cast<uint32_t>(bins->second);
    // Fewer values than bins would leave bins that no value can reach: 7 bins over 6 values are
    // refused, 6 are accepted.
    if (*view == TLabView::Bytes ? range.ByteBits() == 0 : range.Count() < params.bins)
      throw TLabArgumentError("the view cannot take the range");  // no bytes, or empty bins
  } else {
    params.test = test.test;
    params.options = test.options;
  }
  return MakeRunTest(params, range);
}

const std::vector<TBatteryTier>& BatteryTiers() {
  // Results are reported by position, so moving an entry shifts the index of its result. An entry
  // on bit 31 needs a source of at least 2^32 values and does not apply to a narrower one.
  static const std::vector<TBatteryTier> tiers = {
      {"quick", "a first look: the views and four quick tests", 16 * kMiB,
       {Test("bins", {{"bins", 256}}), Test("pairs", {{"bins", 64}}),
        Test("triples", {{"bins", 16}}), Test("bytes"), Bits(0, 3, "gap"), Test("weight"),
        Test("rank", {{"size", 64}}, 4), Test("birthday", {}, 8)}},
      {"standard", "the default: every test, on values and low bits", 256 * kMiB,
       {Test("bins", {{"bins", 65536}}), Test("pairs", {{"bins", 256}}),
        Test("triples", {{"bins", 32}}), Test("triples", {{"bins", 8}}), Test("bytes"),
        Bits(0, 3, "gap"), Test("gap"), Test("weight"), Test("weight-pairs"),
        Test("rank", {{"size", 128}}, 4), Bits(31, 31, "complexity", {{"length", 2000}}, 16),
        Test("birthday", {}, 8), Bits(0, 23, "collisions"), Test("max"), Bits(0, 15, "poker"),
        Bits(0, 7, "coupons"), Test("permutations")}},
      {"deep", "more data, finer cells and larger matrices", 4096 * kMiB,
       {Test("bins", {{"bins", 65536}}), Test("pairs", {{"bins", 4096}}),
        Test("pairs", {{"bins", 256}}), Test("triples", {{"bins", 256}}),
        Test("triples", {{"bins", 32}}), Test("bytes"), Bits(0, 3, "gap"), Bits(0, 7, "gap"),
        Test("gap"), Test("weight"), Bits(0, 7, "weight"), Test("weight-pairs"),
        Test("rank", {{"size", 128}}, 4), Test("rank", {{"size", 1024}}, 4),
        Bits(31, 31, "complexity", {{"length", 2000}}, 16),
        Bits(0, 0, "complexity", {{"length", 2000}}, 16), Test("birthday", {}, 8), Bits(0, 23, "collisions"), Test("max"), Bits(0, 15, "poker"),
        Bits(0, 7, "coupons"), Test("permutations")}},
  };
  return tiers;
}

const TBatteryTier* FindBatteryTier(const std::string& name) {
  // The match is exact, case included.
  for (const TBatteryTier& tier : BatteryTiers())
    if (tier.name == name) return &tier;
  return nullptr;
}
