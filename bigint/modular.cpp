// Modular arithmetic: modular power, modular inverse and the greatest common divisor. The
// power works in Montgomery's form for moduli coprime to 10, else with Barrett's reduction
// (residue_arithmetic.cpp).

#include <cstdlib>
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
  if (IsZero()) {
    AssignZero();
    return;
  }
  // The magnitude's power; the truncated remainders of square-and-multiply give a negative
  // base a negative result exactly when the exponent is odd.
  const bool negative = IsNegative() && I2.IsOdd();
  const std::vector<uint64_t> e = bigint::BinaryLimbs(I2);
  const auto power = [&](bigint::TResidueArithmetic&& form) {
    form.FromResidue(form.Power(form.ToResidue(*this), e), *this);
  };
  if (bigint::TMontgomery::Applies(m)) {
    power(bigint::TMontgomery(m));
  } else {
    power(bigint::TBarrett(m));
  }
  if (negative) ChangeSign();
}

void TInteger::InvMod(const TInteger& I2) {
  if (IsZero() || I2.IsZero()) {
    AssignZero();
    return;
  }
  // Extended Euclid on (r0, r1) = (abs(M), abs(self) mod abs(M)) by Lehmer's method. The
  // cofactors u_j of self in r_j = u_j self (mod M) alternate in sign, u_j having the sign
  // (-1)^(j+1), so only their magnitudes U0, U1 and the parity of j are kept: a step
  // with quotient q gives U_(j+1) = U_(j-1) + q U_j, and a matrix of steps acts on the
  // magnitudes by the magnitudes of its cofactors.
  TScratch r0(I2), r1(*this), u0(0), u1(1), q, rem;
  r0->AbsoluteValue();
  r1->AbsoluteValue();
  r1->Modulo(*r0);
  if (r1->IsZero()) {  // self is a multiple of M, or M is 1
    AssignZero();
    return;
  }
  bool odd = false;  // the parity of j, the index of r0
  while (!r1->IsZero()) {
    const bigint::TLehmerMatrix m = bigint::LehmerMatrix(*r0, *r1);
    if (m.steps == 0) {
      q->Assign(*r0);
      q->DivideRem(*r1, *rem);
      bigint::SwapValues(*r0, *r1);
      bigint::SwapValues(*r1, *rem);
      q->Mult(*u1);
      q->Add(*u0);
      bigint::SwapValues(*u0, *u1);
      bigint::SwapValues(*u1, *q);
      odd = !odd;
    } else {
      bigint::ApplyLehmerMatrix(*r0, *r1, m.A, m.B, m.C, m.D);
      bigint::ApplyLehmerMatrix(*u0, *u1, std::abs(m.A), std::abs(m.B), std::abs(m.C),
                                std::abs(m.D));
      if (m.steps % 2 != 0) odd = !odd;
    }
  }
  if (r0->Compare(1) != 0) {  // the gcd
    AssignZero();
    return;
  }
  // The inverse of abs(self): +U0 for odd j, abs(M) - U0 for even j.
  if (!odd) {
    r1->Assign(I2);
    r1->AbsoluteValue();
    r1->Subtract(*u0);
    bigint::SwapValues(*u0, *r1);
  }
  if (IsNegative()) u0->ChangeSign();
  Assign(*u0);
}

void TInteger::Gcd(const TInteger& I2) {
  if (IsZero() || I2.IsZero()) {
    AssignZero();
    return;
  }
  TScratch x(*this), y(I2);
  x->AbsoluteValue();
  y->AbsoluteValue();
  if (bigint::CompareAbs(*x, *y) < 0) bigint::SwapValues(*x, *y);
  bigint::LehmerGcd(*x, *y);
  Assign(*x);
}

void TInteger::Gcd(int64_t I2) {
  TScratch other(I2);
  Gcd(*other);
}
