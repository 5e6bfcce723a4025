#pragma once
// The floating-point environment's exceptions (invalid operation, division by zero, overflow)
// and the range check, as C++ exceptions carrying the platform's messages, plus the checked
// operations that raise them where IEEE arithmetic would quietly give an infinity or a NaN.
// NaN operands propagate quietly, as they do on the x87 unit.

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/extended.h"

// Base of the floating-point exceptions.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// A value outside the range its destination allows.
class ERangeError : public std::runtime_error {
 public:
  ERangeError() : std::runtime_error("Range check error") {}
};

// The result r of an operation on a and b, or its error: a NaN from operands that are numbers
// is invalid (inf - inf, 0 * inf), an infinity from finite operands overflows.
inline Extended CheckedResult(Extended r, Extended a, Extended b) {
  if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
  return r;
}

// a + b, a - b and a * b with the errors of CheckedResult.
inline Extended CheckedAdd(Extended a, Extended b) { return CheckedResult(a + b, a, b); }
inline Extended CheckedSubtract(Extended a, Extended b) { return CheckedResult(a - b, a, b); }
inline Extended CheckedMultiply(Extended a, Extended b) { return CheckedResult(a * b, a, b); }

// a / b; 0/0 and inf/inf are invalid, x/0 divides by zero, a finite quotient too large overflows.
inline Extended CheckedDivide(Extended a, Extended b) {
  if (b == 0) {
    if (std::isnan(a)) return a;  // quietly, and without dividing by zero
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
  const Extended q = a / b;
  if (std::isinf(q) && !std::isinf(a)) throw EOverflow();
  return q;
}

// Natural logarithm; ln of a negative value is invalid, ln 0 divides by zero.
inline Extended CheckedLn(Extended x) {
  if (x < 0) throw EInvalidOp();
  if (x == 0) throw EZeroDivide();
  return std::log(x);
}

// e^x; a finite x whose result does not fit overflows.
inline Extended CheckedExp(Extended x) {
  const Extended y = std::exp(x);
  if (std::isinf(y) && !std::isinf(x)) throw EOverflow();
  return y;
}

// Square root; the root of a negative value is invalid.
inline Extended CheckedSqrt(Extended x) {
  if (x < 0) throw EInvalidOp();
  return std::sqrt(x);
}

// Truncation toward zero to a signed 64-bit integer; NaN or a value outside the range is invalid.
inline int64_t CheckedTrunc(Extended x) {
  // Exact bounds: -2^63 - 1 < x < 2^63 keeps trunc(x) within int64_t.
  constexpr Extended kLimit = 0x1p63L;
  if (!(x > -kLimit - 1 && x < kLimit)) throw EInvalidOp();
  return static_cast<int64_t>(x);
}
