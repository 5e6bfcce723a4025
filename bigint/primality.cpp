// The probable-prime test and the search for the next probable prime. Exact below 1000000
// (filters, then trial division up to the square root); above, trial division by small odd
// numbers and then ten Miller-Rabin rounds with random witnesses, in Montgomery's form.

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "bigint/internal.h"
#include "platform/extended.h"
#include "platform/system_random.h"

using bigint::TScratch;

namespace {

constexpr int64_t kFilterLimit = 120;     // 11 squared is 121
constexpr int64_t kExactLimit = 1000000;  // below: trial division up to the root
constexpr int64_t kTrialBound = 200;      // trial divisors of larger values stay below it
constexpr int kMillerRabinRounds = 10;
constexpr uint32_t kWitnessBound = 999999;  // witnesses 2 .. 999998

// The trial divisors 11, 13, 17, 19, 23, 25, ...: the numbers 6k - 1 and 6k + 1 from 11.
class TWheel {
 public:
  int64_t operator*() const { return d_; }
  TWheel& operator++() {
    d_ += step_;
    step_ = 6 - step_;
    return *this;
  }

 private:
  int64_t d_ = 11;
  int64_t step_ = 2;
};

// True when no wheel number from 11 up to the square root divides n (n < 1000000).
bool TrialDivideToRoot(int64_t n) {
  const auto limit = static_cast<int64_t>(std::sqrt(static_cast<Extended>(n)));
  for (TWheel d; *d <= limit; ++d) {
    if (n % *d == 0) return false;
  }
  return true;
}

// The values one Miller-Rabin round works with: n - 1 = 2^s times the odd d, and the residue
// of n - 1 in Montgomery's form modulo n (n ends in 1, 3, 7 or 9 here, so the form applies).
struct TMillerRabin {
  bigint::TMontgomery& mont;
  std::span<const uint64_t> d;
  const bigint::TMontgomery::TResidue& minusOne;
  int64_t s;
};

// One Miller-Rabin round with witness a: false when a proves n composite.
bool MillerRabinRound(const TMillerRabin& mr, int64_t a) {
  using TResidue = bigint::TMontgomery::TResidue;
  const TResidue& one = mr.mont.One();
  TResidue x = mr.mont.Power(mr.mont.ToResidue(*TScratch(a)), mr.d);
  TResidue y;
  bool ok = true;
  for (int64_t k = 0; k < mr.s; ++k) {
    mr.mont.Square(y, x);
    // A square root of 1 other than 1 and n - 1.
    if (y == one && x != one && x != mr.minusOne) ok = false;
    std::swap(x, y);
  }
  return ok && x == one;  // x is a^(n-1) mod n
}

// The binary limbs of v shifted right by s bits.
std::vector<uint64_t> ShiftRight(std::vector<uint64_t> v, int64_t s) {
  v.erase(v.begin(), v.begin() + s / 64);
  if (s % 64 != 0) {
    for (size_t i = 0; i < v.size(); ++i) {
      const uint64_t high = i + 1 < v.size() ? v[i + 1] << (64 - s % 64) : 0;
      v[i] = (v[i] >> (s % 64)) | high;
    }
  }
  while (!v.empty() && v.back() == 0) v.pop_back();
  return v;
}

}  // namespace

bool TInteger::IsProbablyPrime() const {
  // Primes are positive; zero and negative values are not.
  if (Sign <= 0) return false;
  const int64_t lastDigit = fDigits[0] % 10;
  if (Compare(10) < 0) return lastDigit == 2 || lastDigit == 3 || lastDigit == 5 || lastDigit == 7;
  if (lastDigit != 1 && lastDigit != 3 && lastDigit != 7 && lastDigit != 9) return false;
  const bigint::TConstGroups groups = fDigits;
  if (bigint::ModByGroup(groups, 3, Base) == 0 || bigint::ModByGroup(groups, 7, Base) == 0) {
    return false;
  }
  if (Compare(kFilterLimit) <= 0) return true;
  if (Compare(kExactLimit) < 0) {
    int64_t n = 0;
    ConvertToInt64(n);
    return TrialDivideToRoot(n);
  }
  // A bound of 10 (base 10) would leave no divisor to try; 32 keeps the first few.
  int64_t bound = Base < kTrialBound ? Base : kTrialBound;
  if (bound == 10) bound = 32;
  for (TWheel d; *d < bound; ++d) {
    if (bigint::ModByGroup(groups, *d, Base) == 0) return false;
  }

  TScratch nMinus1(*this);
  nMinus1->Subtract(1);
  std::vector<uint64_t> limbs = bigint::BinaryLimbs(*nMinus1);
  int64_t s = 0;
  while (((limbs[s / 64] >> (s % 64)) & 1) == 0) ++s;
  const std::vector<uint64_t> d = ShiftRight(std::move(limbs), s);
  bigint::TMontgomery mont(*this);
  const bigint::TMontgomery::TResidue minusOne = mont.ToResidue(*nMinus1);
  const TMillerRabin mr{mont, d, minusOne, s};
  for (int round = 0; round < kMillerRabinRounds; ++round) {
    uint32_t a = RandomBelow(kWitnessBound);
    while (a < 2) a = RandomBelow(kWitnessBound);
    if (!MillerRabinRound(mr, a)) return false;
  }
  return true;
}

void TInteger::Getnextprime() {
  // Below 2 (negative values too) the search starts at 1, so that it ends at 3 as from 0, 1
  // and 2.
  if (Compare(2) < 0) AssignOne();
  if (!IsOdd()) Subtract(1);
  do {
    Add(2);
  } while (!IsProbablyPrime());
}
