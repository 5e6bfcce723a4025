// Factoring by trial division and the routines derived from the factorisation.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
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

// Hands record() the prime factors of n in ascending order, with multiplicity, by trial
// division in three phases: the table primes up to trunc(sqrt(m)) of the remaining cofactor m;
// then, when the table runs out, the wheel candidates up to the first that divides m (the
// smallest prime factor of m); from there successive primes. The last call records the
// remaining prime cofactor; n = 0 and n = 1 record n itself. Negative n raises EInvalidOp.
template <class Record>
void TrialDivide(const TPrimes& primes, int64_t n, Record record) {
  int64_t m = n;
  int64_t s = TruncSqrt(m);
  for (int32_t i = 1; i <= primes.nbrprimes && primes.Prime[i] <= s;) {
    const int64_t p = primes.Prime[i];
    if (m % p == 0) {
      record(p);
      m /= p;
      s = TruncSqrt(m);
    } else {
      ++i;
    }
  }
  if (m <= s) {  // only m = 0 or m = 1
    record(m);
    return;
  }
  TWheel wheel(primes.MaxPrimeInTable());
  for (;; wheel.Next()) {
    if (wheel.Candidate() > s) {
      record(m);
      return;
    }
    if (m % wheel.Candidate() == 0) break;
  }
  int64_t k = wheel.Candidate();
  while (k <= m && k <= s) {
    if (m % k == 0) {
      record(k);
      m /= k;
      s = TruncSqrt(m);
    } else {
      k = primes.GetNextPrime(k);
    }
  }
  record(m);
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
