// A random probable prime driven by a seed text: a random base raised to a random exponent
// modulo a random modulus, until the value (made odd) is a probable prime.

#include <algorithm>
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

// The candidates of the search: the random base raised to the exponent modulo a fresh modulus
// of "9" and the given number of random digits, made odd.
class TCandidates {
 public:
  TCandidates(int32_t BitLength, std::string_view seed) : range_(BaseRange(seed)) {
    AssignNines(*e_, BitLength / 8 + 1);
  }
  // The next candidate, in x_.
  const TInteger& Next(int64_t modulusDigits) {
    AssignNines(*m_, modulusDigits);
    x_->Assign(static_cast<int64_t>(RandomBelow(range_)));
    x_->ModPow(*e_, *m_);
    if (!x_->IsOdd()) x_->Subtract(1);
    return *x_;
  }

 private:
  bigint::TScratch x_, e_, m_;
  uint32_t range_;
};

}  // namespace

bool bigint::SearchRandomPrime(TInteger& self, int32_t BitLength, std::string_view seed,
                               bool mustMatchBitLength) {
  TCandidates candidates(BitLength, seed);
  self.AssignZero();
  const int64_t digits = BitLength / 4 + 1;
  int64_t extra = 0;
  for (int tries = kMaxCandidates; tries > 0; --tries) {
    const TInteger& x = candidates.Next(digits + extra);
    if (!x.IsProbablyPrime()) continue;
    const int32_t bits = mustMatchBitLength ? x.BitCount() : BitLength;
    // A prime too short lengthens the next moduli.
    if (bits < BitLength) extra = (BitLength - bits) / 3;
    if (bits == BitLength) {
      self.Assign(x.ConvertToDecimalString(false));
      return true;
    }
  }
  // A prime too long never shortens the moduli above, so a search that went too long early
  // can stay there. Every length from 2 bits has primes: the search goes on with moduli
  // moved towards the length in both directions, about one digit per 3 bits of the miss.
  if (!mustMatchBitLength || BitLength < 2) return false;
  for (int tries = kMaxCandidates; tries > 0; --tries) {
    const TInteger& x = candidates.Next(digits + extra);
    if (!x.IsProbablyPrime()) continue;
    const int32_t miss = BitLength - x.BitCount();
    if (miss == 0) {
      self.Assign(x.ConvertToDecimalString(false));
      return true;
    }
    const int64_t step = miss / 3 != 0 ? miss / 3 : (miss > 0 ? 1 : -1);
    extra = std::max(extra + step, -digits);
  }
  return false;
}

bool TInteger::AssignRandomPrime(int32_t BitLength, std::string_view seed,
                                 bool mustMatchBitLength) {
  Randomize();
  return bigint::SearchRandomPrime(*this, BitLength, seed, mustMatchBitLength);
}
