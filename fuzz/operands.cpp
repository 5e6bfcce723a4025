/*
 * Turns fuzzer bytes into a digit base, 64-bit values and GMP integers. UseDrawnBase belongs
 * before the other draws, because both build powers of the current DigitBase.
 */
#include "fuzz/operands.h"

#include <limits>
#include <vector>

#include "bigint/tinteger.h"

void UseDrawnBase(FuzzedDataProvider& in) {
  static constexpr int32_t kBases[] = {10, 100, 1000, 10000, 100000, 1000000};
  // Picks 4, 6 and 7 all give 100000, so that base comes up more often than the others.
  const auto pick = in.ConsumeIntegralInRange<uint8_t>(0, 7);
  const int32_t base = pick < 6 ? kBases[pick] : 100000;
  if (base != DigitBase) SetDigitBase(base);
}

int64_t DrawInt64(FuzzedDataProvider& in) {
  const auto offset = in.ConsumeIntegralInRange<int64_t>(-300, 300);
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return offset;
    case 1: {  // near +-B^k that fits
      int64_t power = 1;
      // The bound keeps power at or below half the int64_t maximum, so adding the offset cannot
      // overflow; a large k just stops early. Base 1000000 stops at 10^18.
      for (auto k = in.ConsumeIntegralInRange<int>(1, 18);
           k > 0 && power <= std::numeric_limits<int64_t>::max() / DigitBase / 2; --k) {
        power *= DigitBase;
      }
      return (in.ConsumeBool() ? -power : power) + offset;
    }
    case 2: {  // near +-2^k, clamped away from the ends
      const int k = in.ConsumeIntegralInRange<int>(0, 62);
      const int64_t power = int64_t{1} << k;
      // From 2^10 on, an offset of -300 still leaves v positive; smaller powers are used exactly.
      const int64_t v = power + (k > 9 ? offset : 0);
      return in.ConsumeBool() ? -v : v;
    }
    default:
      return in.ConsumeIntegral<int64_t>();
  }
}

TMpz DrawOperand(FuzzedDataProvider& in, size_t maxBytes, uint32_t maxGroups, bool isSigned) {
  const auto shape = in.ConsumeIntegral<uint8_t>();
  const uint32_t k = in.ConsumeIntegralInRange<uint32_t>(0, maxGroups);
  const std::vector<uint8_t> bytes =
      in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, maxBytes));
  TMpz z, power;
  // Most significant byte first; no bytes give 0.
  mpz_import(z.get(), bytes.size(), 1, 1, 0, 0, bytes.data());
  mpz_ui_pow_ui(power.get(), static_cast<unsigned long>(DigitBase), k);
  // With base 10, k = 3 and bytes worth 7, shapes 0 to 3 give 7, 992, 7007 and 1007. For k = 0 the
  // power is 1, so shape 1 gives 0 and shape 3 gives 1.
  switch (shape & 3) {
    case 0:
      break;
    case 1:
      mpz_mod(z.get(), z.get(), power.get());
      mpz_sub(z.get(), power.get(), z.get());
      mpz_sub_ui(z.get(), z.get(), 1);
      break;
    case 2: {
      TMpz low = z;
      mpz_mul(z.get(), z.get(), power.get());
      mpz_add(z.get(), z.get(), low.get());
      break;
    }
    default:
      mpz_mod(z.get(), z.get(), power.get());
      mpz_add(z.get(), z.get(), power.get());
      break;
  }
  // Bit 2 is independent of the two shape bits, so each shape can be negative.
  if (isSigned && (shape & 4) != 0) mpz_neg(z.get(), z.get());
  return z;
}
