#include "lab/battery_tiers.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

}  // namespace

std::string BatteryTestName(const TBatteryTest& test) { return ViewName(test.view); }

std::string BatteryTestOptions(const TBatteryTest& test) {
  return test.view == TLabView::Bytes ? std::string() : "--bins " + std::to_string(test.bins);
}

const std::vector<TBatteryTier>& BatteryTiers() {
  using enum TLabView;
  static const std::vector<TBatteryTier> tiers = {
      {"quick", "a first look: the top bits of values, pairs and triples, and the bytes",
       16 * kMiB,
       {{Bins, 256}, {Pairs, 64}, {Triples, 16}, {Bytes, 256}}},
      {"standard", "the default: finer cells of values, pairs and triples, and the bytes",
       256 * kMiB,
       {{Bins, 65536}, {Pairs, 256}, {Triples, 32}, {Triples, 8}, {Bytes, 256}}},
      {"deep", "more data and the finest cells the views allow",
       4096 * kMiB,
       {{Bins, 65536}, {Pairs, 4096}, {Pairs, 256}, {Triples, 256}, {Triples, 32},
        {Bytes, 256}}},
  };
  return tiers;
}

const TBatteryTier* FindBatteryTier(const std::string& name) {
  for (const TBatteryTier& tier : BatteryTiers())
    if (tier.name == name) return &tier;
  return nullptr;
}
