// Integer powers, integer roots and the factorial.

#include <cmath>
#include <string>

#include "bigint/internal.h"
#include "platform/extended.h"
#include "platform/message_pump.h"

using bigint::TScratch;

namespace {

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

// floor(n^(1/r)) for 1 <= n <= 2^63-1, r >= 2: an extended-precision estimate, then exact
// steps to the largest e with e^r <= n.
int64_t SmallRoot(int64_t n, int64_t r) {
  auto e = static_cast<int64_t>(
      std::pow(static_cast<Extended>(n), 1.0L / static_cast<Extended>(r)));
  while (PowerExceeds(e, r, n)) --e;
  while (!PowerExceeds(e + 1, r, n)) ++e;
  return e;
}

// The comparison of x with b^r (b >= 0), using power as the working value.
int32_t CompareWithPower(const TInteger& x, const TInteger& b, int64_t r, TInteger& power) {
  power.Assign(b);
  power.Pow(r);
  return x.Compare(power);
}

}  // namespace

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
  TScratch result(1);
  for (int64_t e = exponent; e > 1; e >>= 1) {
    if ((e & 1) != 0) result->Mult(*this);
    ProcessMessages();
    Square();
  }
  result->Mult(*this);
  Assign(*result);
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
    bigint::AssignSmall(*this, SmallRoot(n, r));
    return;
  }
  // Every value below 2^r has the root 1; 10^digits < 2^(4 digits) decides that without
  // forming 2^r, which keeps very large roots cheap.
  if (r >= 4 * static_cast<int64_t>(DigitCount())) {
    AssignOne();
    return;
  }
  TScratch y(2);
  y->Pow(r);
  if (Compare(*y) < 0) {
    AssignOne();
    return;
  }
  TScratch qt, pw, g;

  // A power of ten near the root, then scaled so that (g/10)^r < self <= g^r.
  const int64_t k =
      static_cast<int64_t>(bigint::GroupCount(*this) - 1) * bigint::GetGroupDigits(*this) / r -
      1;
  std::string estimate(static_cast<size_t>(k > 0 ? k + 1 : 1), '0');  // "2", 10^k, or 1
  estimate[0] = k == 0 ? '2' : '1';
  g->Assign(estimate);
  while (CompareWithPower(*this, *g, r, *pw) > 0) g->Mult(10);
  for (;;) {
    qt->Assign(*g);
    qt->Divide(10);
    if (CompareWithPower(*this, *qt, r, *pw) > 0) break;
    g->Assign(*qt);
  }

  // Newton's iteration from above: g := ((r-1) g + self div g^(r-1)) div r.
  const int64_t limit =
      static_cast<int64_t>(bigint::GroupCount(*this)) * bigint::GetGroupDigits(*this) * 3 + 700;
  int64_t i = 0;
  bool settled = false;
  do {
    ++i;
    y->Assign(*g);
    y->Mult(r - 1);
    pw->Assign(*g);
    pw->Pow(r - 1);
    qt->Assign(*this);
    qt->Divide(*pw);
    y->Add(*qt);
    y->Divide(r);
    pw->Assign(*g);
    qt->Assign(*g);
    qt->Subtract(1);
    g->Assign(*y);
    settled = g->Compare(*pw) == 0 || g->Compare(*qt) == 0;
  } while (i <= 4 || (i <= limit && !settled));

  if (i > limit) {
    AssignZero();
    return;
  }
  if (g->Compare(*pw) == 0) {
    Assign(*g);
    return;
  }
  // The estimate fell by exactly one: step to the largest q with q^r <= self.
  const int64_t stepLimit = limit + 50;
  qt->Assign(g->Compare(*pw) < 0 ? *g : *pw);
  while (i < stepLimit && CompareWithPower(*this, *qt, r, *y) < 0) {
    qt->Subtract(1);
    ++i;
  }
  for (;;) {
    if (i >= stepLimit) break;
    pw->Assign(*qt);
    pw->Add(1);
    if (CompareWithPower(*this, *pw, r, *y) < 0) break;
    qt->Assign(*pw);
    ++i;
  }
  if (i < stepLimit) {
    Assign(*qt);
  } else {
    AssignZero();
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
  for (--n; n > 1;) {
    Mult(n);
    --n;
    if ((n & 0x4F) == 0x4F) ProcessMessages();
  }
}
