// Uses the installed big integers and prime table; prints what it computed and exits with
// status 1 when a value is not the known one.

#include <cstdint>
#include <iostream>
#include <string>

#include "bigint/tinteger.h"
#include "primes/primes.h"

namespace {

// Mismatches so far; main turns any into exit status 1.
int failures = 0;

// Goes on after a mismatch, so that one run shows every value that is off.
void Check(const std::string& what, const std::string& got, const std::string& expected) {
  std::cout << what << " = " << got << '\n';
  if (got != expected) {
    std::cout << "  expected " << expected << '\n';
    ++failures;
  }
}

}  // namespace

int main() {
  TInteger factorial(30);
  // Works in place: the object holds 30 before the call and 30! after it, as Pow below turns 2
  // into 2^89.
  factorial.Factorial();
  Check("30!", factorial.ConvertToDecimalString(false), "265252859812191058636308480000000");

  TInteger power(2);
  power.Pow(89);
  const TInteger mersenne = power - TInteger(1);
  Check("2^89 - 1", mersenne.ConvertToDecimalString(false), "618970019642690137449562111");
  Check("2^89 - 1 is prime", mersenne.IsProbablyPrime() ? "yes" : "no", "yes");
  // 30! is about 428,000 times the modulus, so the remainder takes a real multi-word division.
  Check("30! mod (2^89 - 1)", (factorial % mersenne).ConvertToDecimalString(false),
        "66564532269823810582514171");

  Check("next prime after 10^6", std::to_string(Primes.GetNextPrime(1000000)), "1000003");
  // The factors are left in the shared Primes object and are read from there, starting at index 1.
  Primes.GetCanonicalFactors(600851475143);
  std::string factors;
  for (int32_t i = 1; i <= Primes.nbrcanonicalfactors; ++i) {
    const TPoint64 f = Primes.CanonicalFactors[i];
    factors += std::to_string(f.x) + "^" + std::to_string(f.y) + " ";
  }
  // Each factor is followed by a space, the last one too, hence the space at the end of the
  // expected text.
  Check("600851475143", factors, "71^1 839^1 1471^1 6857^1 ");
  return failures == 0 ? 0 : 1;
}
