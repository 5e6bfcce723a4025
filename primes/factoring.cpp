// Factoring by trial division, Miller-Rabin and Pollard-Brent, and the routines derived from
// the factorisation.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "primes/miller_rabin.h"
#include "primes/pollard_brent.h"
#include "primes/primes.h"
#include "primes/trial_division.h"

namespace {

// Factors and CanonicalFactors grow by this many entries when full.
constexpr std::size_t kFactorStep = 200;

// Writes value at index, first growing the array by kFactorStep entries if index is past its end.
template <class T>
void StoreAt(std::vector<T>& array, int32_t index, const T& value) {
  if (static_cast<std::size_t>(index) >= array.size()) array.resize(array.size() + kFactorStep);
  array[index] = value;
}

// Inserts the prime factors of m, with multiplicity, into the ascending list factors: m itself
// when the Miller-Rabin test accepts it, otherwise the factors of the two parts of a
// Pollard-Brent split. Every prime factor of m lies beyond the primes tried by division (so m
// is odd and prime to 3).
void AppendLargePrimeFactors(uint64_t m, std::vector<int64_t>& factors) {
  if (MillerRabinIsPrime(m)) {
    factors.insert(std::upper_bound(factors.begin(), factors.end(), static_cast<int64_t>(m)),
                   static_cast<int64_t>(m));
    return;
  }
  const uint64_t d = PollardBrent(m);
  AppendLargePrimeFactors(d, factors);
  AppendLargePrimeFactors(m / d, factors);
}

// Trial division stops at the table primes above this: beyond them Pollard-Brent finds a
// factor p in about sqrt(p) steps, far fewer than the divisions by every table prime below
// it.
constexpr int64_t kTrialDivisionBound = 1000;

// Hands record() the prime factors of n in ascending order, with multiplicity. Trial division
// by the table primes up to trunc(sqrt(m)) of the remaining cofactor m, and up to
// kTrialDivisionBound; when the square-root bound falls below the next table prime, m is
// prime, or 0 or 1 for n = 0 and n = 1, and is recorded. Otherwise every prime factor of m
// lies beyond the primes tried, and the Miller-Rabin test and Pollard-Brent rho find them.
// Negative n raises EInvalidOp.
template <class Record>
void TrialDivide(const TPrimes& primes, int64_t n, Record record) {
  int64_t m = n;
  int64_t s = TruncSqrt(m);
  int32_t i = 1;
  while (i <= primes.nbrprimes && primes.Prime[i] <= s &&
         primes.Prime[i] <= kTrialDivisionBound) {
    const int64_t p = primes.Prime[i];
    if (m % p == 0) {
      record(p);
      m /= p;
      s = TruncSqrt(m);
    } else {
      ++i;
    }
  }
  if (i <= primes.nbrprimes && primes.Prime[i] > s) {
    record(m);
    return;
  }
  std::vector<int64_t> large;
  AppendLargePrimeFactors(static_cast<uint64_t>(m), large);
  for (const int64_t p : large) record(p);
}

// Hands emit() every product of prime powers x^j, 0 <= j <= y, over pairs[level ...]; the
// exponent of the first pair changes slowest.
template <class Emit>
void EnumerateDivisors(const TPoint64* pairs, int32_t levels, int64_t product, Emit& emit) {
  if (levels == 0) {
    emit(product);
    return;
  }
  for (int64_t j = 0; j <= pairs->y; ++j) {
    EnumerateDivisors(pairs + 1, levels - 1, product * Int64Power(pairs->x, j), emit);
  }
}

}  // namespace

void TPrimes::GetFactors(int64_t n) {
  nbrfactors = 0;
  TrialDivide(*this, n, [this](int64_t v) { StoreAt(Factors, ++nbrfactors, v); });
}

void TPrimes::GetCanonicalFactors(int64_t n) {
  int32_t count = 0;
  TrialDivide(*this, n, [this, &count](int64_t v) {
    if (count > 0 && CanonicalFactors[count].x == v) {
      ++CanonicalFactors[count].y;
    } else {
      StoreAt(CanonicalFactors, ++count, TPoint64{v, 1});
    }
  });
  nbrcanonicalfactors = count;
}

int64_t TPrimes::radical(int64_t n) {
  GetCanonicalFactors(n);
  int64_t r = CanonicalFactors[1].x;
  for (int32_t i = 2; i <= nbrcanonicalfactors; ++i) r *= CanonicalFactors[i].x;
  return r;
}

// The product of (exponent + 1) over the prime powers of n. The pair (1, 1) that stands for
// n = 1 is no prime power, so 1 gets the empty product; 0 gets 0.
int32_t TPrimes::Getnbrdivisors(int64_t n) {
  GetCanonicalFactors(n);
  int32_t d = n == 0 ? 0 : 1;
  if (n >= 2) {
    for (int32_t i = 1; i <= nbrcanonicalfactors; ++i) {
      d *= static_cast<int32_t>(CanonicalFactors[i].y + 1);
    }
  }
  nbrdivisors = d;
  return d;
}

// Enumerates the products of the prime powers of n, checks their number against
// Getnbrdivisors and sorts them.
void TPrimes::GetDivisors(int64_t n) {
  const int32_t d = Getnbrdivisors(n);
  Divisors.resize(static_cast<std::size_t>(d) + 1);
  int64_t counter = 0;
  auto emit = [this, &counter, d](int64_t t) {
    if (++counter <= d) Divisors[counter] = t;
  };
  if (n >= 1) EnumerateDivisors(&CanonicalFactors[1], n >= 2 ? nbrcanonicalfactors : 0, 1, emit);
  if (counter != d) ShowMessage("Divisors calc error");
  std::sort(Divisors.begin() + 1, Divisors.end());
}
