// Hexadecimal text against GMP: AssignHex of any text (its result, and the value read up to
// the first character that is not a hexadecimal digit), ConvertToHexString of any value
// ('-' and the digits of the magnitude for a negative one), and the round trip.

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/gmp_records.h"
#include "fuzz/operands.h"

namespace {

constexpr size_t kMaxText = 1500;

// Upper-case hexadecimal text of z.
std::string HexText(const TMpz& z) {
  std::vector<char> buffer(mpz_sizeinbase(z.get(), 16) + 2);
  mpz_get_str(buffer.data(), -16, z.get());
  return buffer.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  const TMpz z = DrawOperand(in, 200, 200, true);
  const std::string text = in.ConsumeRandomLengthString(kMaxText);

  // Each character multiplies by 16 before it is read, so the value that a false result
  // leaves is the digits before the offending character, times 16.
  TMpz want;
  bool valid = true;
  for (const char c : text) {
    mpz_mul_ui(want.get(), want.get(), 16);
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t digit = std::string_view("0123456789abcdef").find(lower);
    if (digit == std::string_view::npos) {
      valid = false;
      break;
    }
    mpz_add_ui(want.get(), want.get(), digit);
  }
  TCheck read("AssignHex");
  read.Input("text", "\"" + text + "\"");
  TInteger x(5);
  read.Equal("result", x.AssignHex(text), valid);
  read.Value("value", x, want);
  read.Equal("ConvertToHexString", x.ConvertToHexString(), HexText(want));

  TCheck write("ConvertToHexString");
  write.Input("value", z);
  const TInteger y = MpzToRecord(z);
  const std::string hex = y.ConvertToHexString();
  write.Equal("text", hex, HexText(z));
  write.Value("value after", y, z);
  if (mpz_sgn(z.get()) >= 0) {
    TInteger back;
    write.Equal("AssignHex of the text", back.AssignHex(hex), true);
    write.Value("AssignHex of the text", back, z);
  }
  return 0;
}
