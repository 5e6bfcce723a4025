#pragma once
// Operands of the prime-table benchmarks.

#include <cstdint>
#include <random>
#include <vector>

// count numbers drawn uniformly from low ... high, the same ones at every run.
inline std::vector<int64_t> RandomNumbers(int64_t low, int64_t high, std::size_t count) {
  std::mt19937_64 random(1);
  std::uniform_int_distribution<int64_t> numbers(low, high);
  std::vector<int64_t> result(count);
  for (int64_t& n : result) n = numbers(random);
  return result;
}
