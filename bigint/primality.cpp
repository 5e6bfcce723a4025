// The probable-prime test and the search for the next probable prime. Exact below 1000000
// (filters, then trial division up to the square root); above, trial division by small odd
// numbers and then ten Miller-Rabin rounds with random witnesses.

#include <cmath>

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

// The values one Miller-Rabin round works with: n - 1 = 2^s times the odd d.
struct TMillerRabin {
  const TInteger& n;
  const TInteger& nMinus1;
  const TInteger& d;
  const TInteger& one;
  int64_t s;
};

// One Miller-Rabin round with witness a: false when a proves n composite.
bool MillerRabinRound(const TMillerRabin& mr, int64_t a) {
  TScratch x(a);
  TScratch y;
  x->ModPow(mr.d, mr.n);
  bool ok = true;
  for (int64_t k = 0; k < mr.s; ++k) {
    y->Assign(*x);
    y->Square();
    y->Modulo(mr.n);
    // A square root of 1 other than 1 and n - 1.
    if (y->Compare(mr.one) == 0 && x->Compare(mr.one) != 0 && x->Compare(mr.nMinus1) != 0) {
      ok = false;
    }
    x->Assign(*y);
  }
  return ok && x->Compare(mr.one) == 0;  // x is a^(n-1) mod n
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

  TScratch one(1);
  TScratch nMinus1(*this);
  nMinus1->Subtract(1);
  TScratch d(*nMinus1);
  int64_t s = 0;
  while (!d->IsOdd()) {
    ++s;
    bigint::HalveMagnitude(*d);
  }
  const TMillerRabin mr{*this, *nMinus1, *d, *one, s};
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
