// A random probable prime driven by a seed text: a random base raised to a random exponent
// modulo a random modulus, until the value (made odd) is a probable prime.

#include <charconv>
#include <string>

#include "bigint/internal.h"
#include "platform/system_random.h"

namespace {

constexpr int kMaxCandidates = 20000;
constexpr size_t kSeedChars = 7;
constexpr uint32_t kDefaultRange = 7777777;

// "9" followed by count random digits 0 .. 8 (none when count < 1), as a value.
void AssignNines(TInteger& x, int64_t count) {
  std::string text = "9";
  for (int64_t i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + RandomBelow(9)));
  x.Assign(text);
}

// The range of the random base: the integer value of the seed's first characters, or the
// default range when they are not an integer or not positive.
uint32_t BaseRange(std::string_view seed) {
  seed = seed.substr(0, kSeedChars);
  if (!seed.empty() && seed.front() == '+') seed.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
  const bool isInteger = error == std::errc() && end == seed.data() + seed.size();
  return isInteger && value > 0 ? static_cast<uint32_t>(value) : kDefaultRange;
}

}  // namespace

bool TInteger::AssignRandomPrime(int32_t BitLength, std::string_view seed,
                                 bool mustMatchBitLength) {
  bigint::TScratch x, e, m;
  AssignZero();
  Randomize();
  const uint32_t range = BaseRange(seed);
  AssignNines(*e, BitLength / 8 + 1);
  int32_t extra = 0;
  for (int tries = kMaxCandidates; tries > 0; --tries) {
    AssignNines(*m, static_cast<int64_t>(BitLength / 4) + extra + 1);
    x->Assign(static_cast<int64_t>(RandomBelow(range)));
    x->ModPow(*e, *m);
    if (!x->IsOdd()) x->Subtract(1);
    if (!x->IsProbablyPrime()) continue;
    const int32_t bits = mustMatchBitLength ? x->BitCount() : BitLength;
    // A prime too short lengthens the next moduli.
    if (bits < BitLength) extra = (BitLength - bits) / 3;
    if (bits == BitLength) {
      Assign(x->ConvertToDecimalString(false));
      return true;
    }
  }
  return false;
}
