#pragma once
// A printf-like formatter for the conversions the output lines use, over Extended values, with
// the decimal and thousands separators of a settings record:
//   %d      an integer (a precision pads with zeros to that many digits)
//   %W.Pf   fixed notation, P decimals (2 when omitted), right-aligned in W characters
//   %W.Pn   as %f, with thousands separators in the integer part
//   %%      a percent sign
// A '-' flag left-aligns. Floating values are first rounded to 18 significant digits, then to
// P decimals with halves away from zero; a value that rounds to zero prints without a sign.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/extended.h"

// The separators of the user's regional settings.
struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
};

// The process-wide settings, filled from the user's locale at start-up.
extern TFormatSettings FormatSettings;

// One argument of Format: an integer or an Extended value.
class TFormatArg {
 public:
  template <std::integral I>
  TFormatArg(I value) : isInteger_(true), integer_(static_cast<int64_t>(value)) {}
  TFormatArg(Extended value) : isInteger_(false), real_(value) {}
  TFormatArg(double value) : isInteger_(false), real_(value) {}

  bool IsInteger() const { return isInteger_; }
  int64_t Integer() const { return integer_; }
  Extended Real() const { return real_; }

 private:
  bool isInteger_;
  int64_t integer_ = 0;
  Extended real_ = 0;
};

// Formats args into fmt with the given separators. A conversion without a matching argument,
// or of the wrong kind, throws std::invalid_argument.
std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings);

// Formats with the process-wide FormatSettings.
std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args);
