#include "lab/exact_number.h"

#include <cstdio>
#include <cstdlib>

std::string ExactNumberText(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%La", value);
  return buffer;
}

std::optional<Extended> ParseExactNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const Extended value = std::strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}
