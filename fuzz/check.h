#pragma once
// The checks of the fuzz targets. A TCheck names one operation and its inputs; when a result
// disagrees with the reference it prints the operation, the inputs, the expected and the
// actual result, and aborts, so that libFuzzer keeps the input that led there. Every check
// also requires that no message was shown and that every scratch value was given back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bigint/test_support.h"
#include "bigint/tinteger.h"

class TCheck {
 public:
  // Starts recording messages, on the first check of the process.
  explicit TCheck(std::string operation);

  TCheck& Input(std::string_view name, const TMpz& value);
  TCheck& Input(std::string_view name, int64_t value);
  TCheck& Input(std::string_view name, std::string_view text);

  // got is in normal form at DigitBase and holds want.
  void Value(std::string_view result, const TInteger& got, const TMpz& want) const;
  // The same, at the base of the record itself.
  void ValueAtOwnBase(std::string_view result, const TInteger& got, const TMpz& want) const;
  void Equal(std::string_view result, std::string_view got, std::string_view want) const;
  void Equal(std::string_view result, int64_t got, int64_t want) const;
  // No message shown and ScratchCount 0 since the last check.
  void Quiet() const;
  [[noreturn]] void Fail(std::string_view result, std::string_view got,
                         std::string_view want) const;

 private:
  std::string operation_;
  std::vector<std::string> inputs_;
};
