// Modular arithmetic: modular power, modular inverse and the greatest common divisor. The
// power works in Montgomery's form for moduli coprime to 10 (montgomery.cpp), else by
// square-and-multiply with a division after every product.

#include <utility>
#include <vector>

#include "bigint/internal.h"

using bigint::TScratch;

void TInteger::ModPow(const TInteger& I2, const TInteger& m) {
  if (I2.IsZero()) {
    AssignOne();
    return;
  }
  if (I2.IsNegative() || m.IsZero()) return;
  if (!IsZero() && bigint::TMontgomery::Applies(m)) {
    // The magnitude's power in Montgomery's form; the truncated remainders of the plain
    // method below give a negative base a negative result exactly when the exponent is odd.
    const bool negative = IsNegative() && I2.IsOdd();
    const std::vector<uint64_t> e = bigint::BinaryLimbs(I2);
    bigint::TMontgomery mont(m);
    mont.FromResidue(mont.Power(mont.ToResidue(*this), e), *this);
    if (negative) ChangeSign();
    return;
  }
  // Moduli with a factor 2 or 5, and a zero base.
  // Copies of both, so that either may be self.
  TScratch modulus(m);
  TScratch one(1);
  TScratch result(1);
  TScratch e(I2);
  if (e->Compare(*one) == 0) {
    Modulo(*modulus);
    result->Assign(*this);
  } else {
    // Right to left over the bits of e; every product is reduced at once.
    do {
      if (e->IsOdd()) {
        result->Mult(*this);
        result->Modulo(*modulus);
      }
      bigint::HalveMagnitude(*e);
      Square();
      Modulo(*modulus);
    } while (e->Compare(*one) != 0);
    result->Mult(*this);
    result->Modulo(*modulus);
  }
  Assign(*result);
}

void TInteger::InvMod(const TInteger& I2) {
  if (IsZero() || I2.IsZero()) {
    AssignZero();
    return;
  }
  TScratch r(1), q, p(1), s, t, a(*this), mc(I2);
  mc->AbsoluteValue();
  const int32_t selfSign = Sign;
  // a := abs(self) mod abs(M); the sign is put back at the end.
  if (selfSign < 0) {
    a->ChangeSign();
    a->Add(*mc);
  }
  a->Modulo(*mc);
  // Extended Euclid on (mc, a): p and s carry the coefficients of a of the current and the
  // previous remainder; t ends with the one of the last non-zero remainder.
  do {
    q->Assign(*mc);
    q->DivideRem(*a, *r);
    if (!r->IsZero()) {
      mc->Assign(*a);
      a->Assign(*r);
    }
    t->Assign(*p);
    p->Mult(*q);
    s->Subtract(*p);
    p->Assign(*s);
    s->Assign(*t);
  } while (!r->IsZero());
  if (a->Compare(1) != 0) {
    AssignZero();
    return;
  }
  if (selfSign < 0) t->ChangeSign();
  r->Assign(I2);  // r is free again: it holds abs(M) from here
  r->AbsoluteValue();
  if (t->IsNegative() && selfSign > 0) t->Add(*r);
  if (t->IsPositive() && selfSign < 0) t->Subtract(*r);
  Assign(*t);
}

void TInteger::Gcd(const TInteger& I2) {
  TScratch x(*this), y(I2);
  TInteger* g[2] = {&*x, &*y};
  if (bigint::CompareAbs(*x, *y) <= 0) std::swap(g[0], g[1]);
  if (g[1]->IsZero()) {
    AssignZero();
    return;
  }
  int a = 0;
  int b = 1;
  do {
    g[a]->Modulo(*g[b]);
    if (!g[a]->IsZero()) std::swap(a, b);
  } while (!g[a]->IsZero());
  Assign(*g[b]);
  AbsoluteValue();
}

void TInteger::Gcd(int64_t I2) {
  TScratch other(I2);
  Gcd(*other);
}
