// Integer powers, integer roots and the factorial.

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bigint/internal.h"
#include "platform/extended.h"
#include "platform/message_pump.h"

using bigint::TScratch;

namespace {

// The largest factor that Mult takes in one pass over the groups.
constexpr int64_t kOnePassFactor = 2147483647;
// The size of the leaves of the factorial's product tree.
constexpr size_t kFactorialLeafGroups = 64;

// True when b^r > n, for b >= 0, r >= 1, n >= 1; exact, without overflow.
bool PowerExceeds(int64_t b, int64_t r, int64_t n) {
  if (b <= 1) return false;  // 0^r and 1^r are at most n
  int64_t p = 1;
  for (int64_t k = 0; k < r; ++k) {
    if (p > n / b) return true;  // p * b > n
    p *= b;
  }
  return false;
}

}  // namespace

namespace bigint {

int64_t SmallRoot(int64_t n, int64_t r) {
  // An extended-precision estimate, then exact steps to the largest e with e^r <= n.
  auto e = static_cast<int64_t>(
      std::pow(static_cast<Extended>(n), 1.0L / static_cast<Extended>(r)));
  while (PowerExceeds(e, r, n)) --e;
  while (!PowerExceeds(e + 1, r, n)) ++e;
  return e;
}

}  // namespace bigint

void TInteger::Pow(int64_t exponent) {
  if (exponent == 0) {
    AssignOne();
    return;
  }
  if (exponent < 0) {
    AssignZero();
    return;
  }
  if (IsZero()) return;
  const int32_t resultSign = Sign < 0 && exponent % 2 == 0 ? 1 : Sign;
  Sign = 1;
  // Left to right over the exponent's bits: a square per bit, and for a set bit a product by
  // the base, one pass over self when the base is a one-pass factor.
  TScratch base(*this);
  int64_t factor = 0;
  const bool onePass = base->ConvertToInt64(factor) && factor <= kOnePassFactor;
  for (int bit = static_cast<int>(std::bit_width(static_cast<uint64_t>(exponent))) - 2; bit >= 0;
       --bit) {
    ProcessMessages();
    Square();
    if (((exponent >> bit) & 1) == 0) continue;
    if (onePass) {
      Mult(factor);
    } else {
      Mult(*base);
    }
  }
  Sign = resultSign;
}

void TInteger::Sqroot() { NRoot(2); }

void TInteger::NRoot(int64_t Root) {
  const int64_t r = Root;
  if (r < 2 || Sign != 1) {
    AssignZero();
    return;
  }
  int64_t n = 0;
  if (ConvertToInt64(n)) {
    bigint::AssignSmall(*this, bigint::SmallRoot(n, r));
    return;
  }
  // Every value below 2^r has the root 1; 10^digits < 2^(4 digits) decides that without
  // forming 2^r, which keeps very large roots cheap.
  if (r >= 4 * static_cast<int64_t>(DigitCount())) {
    AssignOne();
    return;
  }
  if (Base != DigitBase) {  // the kernels work at the scratch values' base
    TInteger atDigitBase;
    atDigitBase.Assign(*this);
    atDigitBase.NRoot(r);
    Assign(atDigitBase);
    return;
  }
  if (r == 2) {
    bigint::SquareRoot(*this);
  } else {
    bigint::NewtonRoot(*this, r);
  }
}

void TInteger::Factorial() {
  if (IsNegative() || Compare(2147483647) >= 0) return;
  if (IsZero()) {
    AssignOne();
    return;
  }
  int64_t n = 0;
  ConvertToInt64(n);
  // Leaves of about kFactorialLeafGroups groups, each the product of consecutive factors
  // taken a 31-bit chunk at a time; then pairs of neighbours multiplied up to the root.
  // Counting down from n, the message pump runs after the factor k when k - 1 matches the
  // mask 79.
  std::vector<TInteger> products;
  TInteger leaf;
  leaf.Base = Base;
  leaf.AssignOne();
  int64_t chunk = n;
  for (int64_t k = n - 1; k > 1; --k) {
    if (chunk > kOnePassFactor / k) {
      leaf.Mult(chunk);
      chunk = 1;
      if (leaf.fDigits.size() >= kFactorialLeafGroups) {
        products.push_back(std::move(leaf));
        leaf = TInteger();
        leaf.Base = Base;
        leaf.AssignOne();
      }
    }
    chunk *= k;
    if (((k - 1) & 0x4F) == 0x4F) ProcessMessages();
  }
  leaf.Mult(chunk);
  products.push_back(std::move(leaf));
  while (products.size() > 1) {
    size_t kept = 0;
    for (size_t i = 0; i < products.size(); i += 2) {
      if (i + 1 < products.size()) products[i].Mult(products[i + 1]);
      if (kept != i) products[kept] = std::move(products[i]);
      ++kept;
    }
    products.resize(kept);
  }
  Assign(products.front());
}
