// Random values from the platform's 32-bit generator: a value of a given number of decimal
// digits, and a uniform value below a bound.

#include <algorithm>
#include <string>

#include "bigint/internal.h"
#include "platform/system_random.h"

void TInteger::RandomOfSize(int32_t size) {
  std::string text;
  uint32_t digit = 0;
  while (digit == 0) digit = RandomBelow(10);
  text.push_back(static_cast<char>('0' + digit));
  for (int32_t i = 1; i < size; ++i) text.push_back(static_cast<char>('0' + RandomBelow(10)));
  Assign(text);
}

void TInteger::Random(const TInteger& maxint) {
  if (maxint.Compare(1) < 0) {
    AssignZero();
    return;
  }
  bigint::TScratch limit(maxint);
  const auto& top = limit->fDigits;
  // Uniform groups, drawn again until the value is below the limit (rejection sampling).
  Base = limit->Base;
  Sign = 1;
  fDigits.resize(top.size());
  do {
    for (auto& g : fDigits) g = RandomBelow(static_cast<uint32_t>(Base));
  } while (!std::lexicographical_compare(fDigits.rbegin(), fDigits.rend(), top.rbegin(),
                                         top.rend()));
  bigint::Trim(*this);
}
