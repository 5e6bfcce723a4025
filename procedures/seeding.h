#pragma once
// Seeding of the two generators under test at the start of a run.

#include <cstdint>
#include <optional>

// Fixed seeds for a repeatable run; a seed that is absent is taken from the clock.
struct TSeeds {
  std::optional<uint32_t> seed32;  // the platform generator's state
  std::optional<uint64_t> seed64;  // the 64-bit generator's state
};

// Seeds the platform generator (from seed32 or the clock), then the 64-bit generator (from
// seed64 or the performance counter).
void SeedGenerators(const TSeeds& seeds);
