#pragma once
// The prime table: every prime up to the first one above 10^6, with prime tests, next and
// previous primes, and factoring for signed 64-bit integers: by the table, and beyond it by a
// deterministic Miller-Rabin test and Pollard-Brent rho. The global `Primes` is built before
// main() and freed after it.

#include <cstdint>
#include <vector>

// A pair of signed 64-bit integers; in `CanonicalFactors` a prime (x) and its exponent (y).
struct TPoint64 {
  int64_t x;
  int64_t y;
  bool operator==(const TPoint64&) const = default;
};

// The prime table and the results of the last factoring calls. Arrays are filled from index 1;
// entries above the matching count keep the values of earlier calls.
class TPrimes {
 public:
  // Builds the table: Prime[0] = -1, then the 78499 primes 2 ... 1000003 in ascending order.
  TPrimes();

  // --- Lookup (prime_table.cpp) ---

  // Whether n is prime: a table search up to the largest table prime, above it division by
  // the smallest table primes and a deterministic Miller-Rabin test (exact for every int64).
  bool IsPrime(int64_t n) const;
  // The smallest prime above n; 2 for every n below 2; -1 when no prime above n fits in int64.
  int64_t GetNextPrime(int64_t n) const;
  // The largest prime below n, or -1 for n <= 2.
  int64_t GetPrevPrime(int64_t n) const;
  // Prime[n] for 1 <= n <= nbrprimes, otherwise -1.
  int64_t GetNthPrime(int32_t n) const;
  // The largest table prime, 1000003.
  int64_t MaxPrimeInTable() const;

  // --- Factoring (factoring.cpp); negative n raises EInvalidOp ---

  // Fills Factors[1..nbrfactors] with the prime factors of n, with multiplicity, ascending;
  // n = 0 and n = 1 give the single factor n.
  void GetFactors(int64_t n);
  // Fills CanonicalFactors[1..nbrcanonicalfactors] with (prime, exponent) pairs, ascending;
  // n = 0 and n = 1 give the single pair (n, 1).
  void GetCanonicalFactors(int64_t n);
  // The product of the distinct primes of n (0 for 0, 1 for 1); leaves GetCanonicalFactors(n).
  int64_t radical(int64_t n);
  // The number of positive divisors of n, also stored in nbrdivisors: 1 for n = 1 and 0 for
  // n = 0, which has no finite list; leaves GetCanonicalFactors(n).
  int32_t Getnbrdivisors(int64_t n);
  // Fills Divisors[1..nbrdivisors] with the positive divisors of n, ascending (none for n = 0);
  // Divisors gets nbrdivisors + 1 entries. Leaves GetCanonicalFactors(n).
  void GetDivisors(int64_t n);

  std::vector<int64_t> Prime;  // [0] = -1, then [1..nbrprimes] the primes in ascending order
  int32_t nbrprimes = 0;
  int32_t nbrfactors = 0;
  int32_t nbrcanonicalfactors = 0;
  int32_t nbrdivisors = 0;
  std::vector<int64_t> Factors;             // starts with 201 entries, grows by 200
  std::vector<TPoint64> CanonicalFactors;   // starts empty, grows by 200
  std::vector<int64_t> Divisors;

 private:
  // Binary search of n in Prime[1..nbrprimes]: true with its index when n is a table prime,
  // otherwise false with the index of the smallest table prime above n (nbrprimes + 1 if none).
  bool FindPrimeIndex(int64_t n, int32_t& index) const;
};

// base^exponent in 64-bit arithmetic that wraps modulo 2^64. The exponent counts as its low 32
// bits read as a signed 32-bit integer; a count of 0 or less gives 1.
int64_t Int64Power(int64_t base, int64_t exponent);

// The table built at start-up, after the big-integer unit and before the window.
extern TPrimes Primes;
