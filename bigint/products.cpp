// Mult, Square and their Fast forms: each product goes to the fastest kernel for its size.
// The schoolbook rows for short or very unequal operands, Karatsuba for long ones of
// comparable length, and the number-theoretic transform for the longest.

#include <algorithm>

#include "bigint/internal.h"

namespace {

// The kernel of a product of operands of la and lb groups in base B.
enum class TKernel { Schoolbook, Karatsuba, Transform };

TKernel ChooseKernel(size_t la, size_t lb, int64_t B) {
  const size_t shorter = std::min(la, lb);
  const size_t longer = std::max(la, lb);
  if (static_cast<int64_t>(shorter) * bigint::BaseDigits(B) >= bigint::kTransformMinDigits &&
      bigint::NttApplies(la, lb, B)) {
    return TKernel::Transform;
  }
  if (shorter < static_cast<size_t>(bigint::kKaratsubaMinGroups) ||
      shorter < longer / bigint::kKaratsubaMaxRatio) {
    return TKernel::Schoolbook;
  }
  return TKernel::Karatsuba;
}

}  // namespace

void TInteger::Mult(const TInteger& I2) {
  const bigint::TSameBase y(*this, I2);
  switch (ChooseKernel(fDigits.size(), y->fDigits.size(), Base)) {
    case TKernel::Schoolbook: bigint::SchoolbookMult(*this, *y); return;
    case TKernel::Karatsuba: bigint::KaratsubaMult(*this, *y); return;
    case TKernel::Transform: {
      const int32_t sign = Sign * y->Sign;
      fDigits = bigint::NttMultiply(fDigits, y->fDigits, Base);
      Sign = sign;
      bigint::Trim(*this);
      return;
    }
  }
}

void TInteger::Square() {
  switch (ChooseKernel(fDigits.size(), fDigits.size(), Base)) {
    case TKernel::Schoolbook: bigint::SchoolbookSquare(*this); return;
    case TKernel::Karatsuba: bigint::KaratsubaSquare(*this); return;
    case TKernel::Transform:
      fDigits = bigint::NttSquare(fDigits, Base);
      Sign = Sign * Sign;
      bigint::Trim(*this);
      return;
  }
}

void TInteger::FastMult(const TInteger& I2) { Mult(I2); }

void TInteger::FastSquare() { Square(); }
