/*
 * Writes numbers in two ways: through Format for people to read, and as plain text or JSON numbers
 * for programs. BeyondDouble decides in PlainNumber and JsonNumber whether a value goes out as a
 * double or as text made from the Extended itself.
 */
#include "lab/output_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/format.h"

std::string ProbabilityText(Extended p) {
  if (p >= 0.0001L || p == 0) return Format("%.6f", {p});
  int exponent = static_cast<int>(std::floor(std::log10(p)));
  Extended mantissa = p / std::pow(10.0L, static_cast<Extended>(exponent));
  // For p = 0.000099996 the exponent is -5 and the mantissa 9.9996, which two decimals would show
  // as 10.00; the result is "1.00e-4".
  if (mantissa >= 9.995L) {  // rounds up to 10.00: write 1.00 and the next exponent
    mantissa /= 10;
    ++exponent;
  }
  return Format("%.2f", {mantissa}) + "e" + std::to_string(exponent);
}

std::string CountText(uint64_t n) { return Format("%.0n", {static_cast<Extended>(n)}); }

std::string Padded(const std::string& text, size_t width, bool left) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return left ? text + pad : pad + text;
}

std::string ChiSquareText(Extended x) {
  return std::isfinite(x) ? Format("%.2n", {x}) : std::string("inf");
}

// min() is the smallest normal double, so the subnormal ones count as beyond too: they hold fewer
// digits.
bool BeyondDouble(Extended value) {
  return std::isinf(value) ||
         (value != 0 && std::fabs(value) < std::numeric_limits<double>::min());
}

std::string PlainNumber(Extended value) {
  if (BeyondDouble(value)) {
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6Le", value);
    return buffer;
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
  return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

nlohmann::json JsonNumber(Extended value) {
  if (BeyondDouble(value)) return PlainNumber(value);
  return static_cast<double>(value);
}
