// The prime table against a plain sieve and trial division: IsPrime, GetNextPrime,
// GetPrevPrime, GetNthPrime, GetFactors, GetCanonicalFactors, radical, Getnbrdivisors,
// GetDivisors (and EInvalidOp for a negative argument), and Int64Power against GMP's powers
// modulo 2^64. Values stay below 2^42, where trial division by the table is still quick.

#include <fuzzer/FuzzedDataProvider.h>
#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "platform/fp_errors.h"
#include "primes/plain_sieve.h"
#include "primes/primes.h"

namespace {

constexpr int64_t kLimit = int64_t{1} << 42;
// Above the square root of kLimit, so that the next prime above a value below kLimit is
// judged right too.
constexpr int64_t kSieveLimit = (int64_t{1} << 21) + 4096;

// The primes up to kSieveLimit, the reference's only table.
const std::vector<int64_t>& SievePrimes() {
  static const std::vector<int64_t> primes = PlainSievePrimes(kSieveLimit);
  return primes;
}

bool ReferenceIsPrime(int64_t n) {
  if (n < 2) return false;
  for (const int64_t p : SievePrimes()) {
    if (p * p > n) return true;
    if (n % p == 0) return n == p;
  }
  return true;
}

// The prime factors of 2 <= n < kLimit with multiplicity, ascending.
std::vector<int64_t> ReferenceFactors(int64_t n) {
  std::vector<int64_t> factors;
  for (const int64_t p : SievePrimes()) {
    if (p * p > n) break;
    while (n % p == 0) {
      factors.push_back(p);
      n /= p;
    }
  }
  if (n > 1) factors.push_back(n);
  return factors;
}

std::string Join(const std::vector<int64_t>& values) {
  std::string text;
  for (const int64_t v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

// The entries 1 .. count of an array, as the reference lists them.
template <class T>
std::vector<T> Entries(const std::vector<T>& array, int32_t count) {
  return std::vector<T>(array.begin() + 1, array.begin() + 1 + count);
}

// A value below kLimit: around the table, around its top, around the top's square, a product
// of table-sized primes, anywhere, or negative.
int64_t DrawValue(FuzzedDataProvider& in) {
  const auto offset = in.ConsumeIntegralInRange<int64_t>(-5000, 5000);
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return in.ConsumeIntegralInRange<int64_t>(-10, 1100000);
    case 1: return 1000003 + offset;
    case 2: return int64_t{1000003} * 1000003 + offset * 100;
    case 3: {
      const std::vector<int64_t>& primes = SievePrimes();
      int64_t n = 1;
      for (int k = in.ConsumeIntegralInRange<int>(1, 4); k > 0; --k) {
        const int64_t p = primes[in.ConsumeIntegralInRange<size_t>(0, primes.size() - 1)];
        if (n > (kLimit - 1) / p) break;
        n *= p;
      }
      return n;
    }
    case 4: return in.ConsumeIntegralInRange<int64_t>(0, kLimit - 1);
    default: return -in.ConsumeIntegralInRange<int64_t>(1, kLimit);
  }
}

void CheckLookup(int64_t n, int32_t k, TCheck& check) {
  check.Equal("IsPrime", Primes.IsPrime(n), ReferenceIsPrime(n));
  int64_t next = n < 2 ? 2 : n + 1;
  while (!ReferenceIsPrime(next)) ++next;
  check.Equal("GetNextPrime", Primes.GetNextPrime(n), next);
  int64_t prev = n - 1;
  while (prev >= 2 && !ReferenceIsPrime(prev)) --prev;
  check.Equal("GetPrevPrime", Primes.GetPrevPrime(n), prev < 2 ? -1 : prev);
  const std::vector<int64_t>& primes = SievePrimes();
  check.Equal("GetNthPrime", Primes.GetNthPrime(k), k >= 1 && k <= 78499 ? primes[k - 1] : -1);
}

void CheckFactoring(int64_t n, TCheck& check) {
  if (n < 0) {
    // The square root of a negative value is an invalid operation.
    bool raised = false;
    try {
      Primes.GetFactors(n);
    } catch (const EInvalidOp&) {
      raised = true;
    }
    check.Equal("GetFactors raises EInvalidOp", raised, true);
    return;
  }
  // 0 and 1 are their own single factor; 0 has no finite list of divisors.
  const std::vector<int64_t> factors = n < 2 ? std::vector<int64_t>{n} : ReferenceFactors(n);
  std::vector<TPoint64> canonical;
  int64_t radical = 1;
  int64_t divisorCount = n == 0 ? 0 : 1;
  for (const int64_t p : factors) {
    if (!canonical.empty() && canonical.back().x == p) {
      ++canonical.back().y;
    } else {
      canonical.push_back({p, 1});
      radical *= p;
    }
  }
  std::vector<int64_t> divisors;
  if (n > 0) {
    divisors = {1};
    for (const TPoint64& f : canonical) {
      if (n == 1) break;
      divisorCount *= f.y + 1;
      const size_t lower = divisors.size();
      int64_t power = 1;
      for (int64_t e = 1; e <= f.y; ++e) {
        power *= f.x;
        for (size_t i = 0; i < lower; ++i) divisors.push_back(divisors[i] * power);
      }
    }
    std::sort(divisors.begin(), divisors.end());
  }

  Primes.GetFactors(n);
  check.Equal("GetFactors", Join(Entries(Primes.Factors, Primes.nbrfactors)), Join(factors));
  Primes.GetCanonicalFactors(n);
  const auto pairs = Entries(Primes.CanonicalFactors, Primes.nbrcanonicalfactors);
  check.Equal("GetCanonicalFactors", pairs == canonical, true);
  check.Equal("radical", Primes.radical(n), radical);
  check.Equal("Getnbrdivisors", Primes.Getnbrdivisors(n), divisorCount);
  check.Equal("nbrdivisors", Primes.nbrdivisors, divisorCount);
  Primes.GetDivisors(n);
  check.Equal("GetDivisors", Join(Entries(Primes.Divisors, Primes.nbrdivisors)), Join(divisors));
  check.Equal("Divisors length", static_cast<int64_t>(Primes.Divisors.size()),
              static_cast<int64_t>(divisors.size()) + 1);
}

// base^count modulo 2^64 with count the low 32 bits of exponent read as signed (1 when not
// positive), as a signed value.
int64_t ReferencePower(int64_t base, int64_t exponent) {
  const auto count = static_cast<int32_t>(static_cast<uint32_t>(exponent));
  if (count <= 0) return 1;
  mpz_t b, m;
  mpz_init(b);
  mpz_init(m);
  mpz_import(b, 1, 1, sizeof(base), 0, 0, &base);  // the bits of base, read as unsigned
  mpz_ui_pow_ui(m, 2, 64);
  mpz_powm_ui(b, b, static_cast<unsigned long>(count), m);
  uint64_t bits = 0;
  mpz_export(&bits, nullptr, 1, sizeof(bits), 0, 0, b);
  mpz_clear(b);
  mpz_clear(m);
  return static_cast<int64_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TCheck check("the table");
  check.Equal("nbrprimes", Primes.nbrprimes, 78499);
  check.Equal("MaxPrimeInTable", Primes.MaxPrimeInTable(), 1000003);
  std::vector<int64_t> table = {-1};
  table.insert(table.end(), SievePrimes().begin(), SievePrimes().begin() + 78499);
  check.Equal("Prime equals -1 and the sieve's first 78499 primes", Primes.Prime == table, true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int64_t n = DrawValue(in);
  const int32_t k = in.ConsumeIntegralInRange<int32_t>(-2, 80000);
  const int64_t base = in.ConsumeIntegral<int64_t>();
  const int64_t exponent = in.ConsumeIntegral<int64_t>();
  TCheck check("the prime table");
  check.Input("n", n).Input("k", k).Input("base", base).Input("exponent", exponent);
  CheckLookup(n, k, check);
  CheckFactoring(n, check);
  check.Equal("Int64Power", Int64Power(base, exponent), ReferencePower(base, exponent));
  return 0;
}
