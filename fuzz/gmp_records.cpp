/*
 * Converts both ways between GMP integers and records, whose groups are stored lowest first.
 */
#include "fuzz/gmp_records.h"

#include <cstddef>
#include <string>

TMpz GroupsToMpz(const TInteger& x) {
  TMpz z;
  // Horner's rule from the highest group: at base 1000 the groups {345, 12} give 12 * 1000 + 345 =
  // 12345. No groups give 0.
  for (auto g = x.fDigits.rbegin(); g != x.fDigits.rend(); ++g) {
    mpz_mul_si(z.get(), z.get(), x.Base);
    mpz_add_ui(z.get(), z.get(), static_cast<unsigned long>(*g));
  }
  if (x.Sign < 0) mpz_neg(z.get(), z.get());
  return z;
}

TInteger MpzToRecord(const TMpz& z) {
  TInteger x;
  TMpz magnitude = z;
  mpz_abs(magnitude.get(), magnitude.get());
  const std::string digits = magnitude.Text();
  // Groups of GroupDigits decimal digits, cut from the right end.
  x.fDigits.clear();
  for (auto end = static_cast<std::ptrdiff_t>(digits.size()); end > 0; end -= GroupDigits) {
    const std::ptrdiff_t begin = end > GroupDigits ? end - GroupDigits : 0;
    x.fDigits.push_back(std::stoll(digits.substr(begin, end - begin)));
  }
  // Zero has the text "0", so it gets one group 0 and sign 0.
  x.Sign = mpz_sgn(z.get());
  return x;
}
