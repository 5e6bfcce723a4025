// The division family against GMP: Divide and Modulo (TInteger and 64-bit divisors),
// DivideRem, DivideRemTrunc, DivideRemFloor and DivideRemEuclidean, the operators / and %,
// self as the divisor, and the fixed results of a zero divisor. Dividends are drawn as
// q times d plus r, so that the quotient groups and their corrections come from the input.

#include <cstdint>
#include <limits>

#include "fuzz/check.h"
#include "fuzz/gmp_records.h"
#include "fuzz/operands.h"

namespace {

constexpr size_t kMaxBytes = 64;
constexpr uint32_t kMaxGroups = 300;
// One input in 16 draws quotient and divisor up to this many groups: past the lengths from
// which the division takes Newton's reciprocal (4000 groups or 15000 digits) at every base.
constexpr uint32_t kMaxLongGroups = 6100;

enum class TConvention { Trunc, Floor, Euclidean };

// Quotient and remainder of n by a non-zero d under a convention.
void Expected(TConvention convention, const TMpz& n, const TMpz& d, TMpz& q, TMpz& r) {
  if (convention == TConvention::Trunc) {
    mpz_tdiv_qr(q.get(), r.get(), n.get(), d.get());
  } else if (convention == TConvention::Floor || mpz_sgn(d.get()) > 0) {
    mpz_fdiv_qr(q.get(), r.get(), n.get(), d.get());
  } else {
    mpz_cdiv_qr(q.get(), r.get(), n.get(), d.get());  // Euclidean for a negative divisor
  }
}

// The DivideRem forms, each with remain a separate record, and with the divisor passed as
// remain and as self where that is allowed.
void CheckDivideRem(const TInteger& n, const TInteger& d, const TMpz& zn, const TMpz& zd,
                    const TCheck& check) {
  using TForm = void (TInteger::*)(const TInteger&, TInteger&);
  struct TEntry {
    const char* name;
    TForm form;
    TConvention convention;
    bool divisorMayBeRemain;  // the floor and Euclidean forms read the divisor after the division
  };
  static constexpr TEntry kForms[] = {
      {"DivideRem", &TInteger::DivideRem, TConvention::Trunc, true},
      {"DivideRemTrunc", &TInteger::DivideRemTrunc, TConvention::Trunc, true},
      {"DivideRemFloor", &TInteger::DivideRemFloor, TConvention::Floor, false},
      {"DivideRemEuclidean", &TInteger::DivideRemEuclidean, TConvention::Euclidean, false},
  };
  const bool zero = mpz_sgn(zd.get()) == 0;
  for (const TEntry& e : kForms) {
    TMpz q, r;
    if (zero) {
      mpz_abs(q.get(), zn.get());  // a zero divisor: the magnitude and a zero remainder
    } else {
      Expected(e.convention, zn, zd, q, r);
    }
    const std::string name = e.name;
    TInteger x = n, remain(7);
    (x.*e.form)(d, remain);
    check.Value(name + " quotient", x, q);
    check.Value(name + " remainder", remain, r);
    check.Value(name + ": divisor after use", d, zd);
    if (!e.divisorMayBeRemain) continue;

    x = n;
    remain = d;
    (x.*e.form)(remain, remain);
    check.Value(name + " quotient, divisor passed as remain", x, q);
    check.Value(name + " remainder, divisor passed as remain", remain, r);
  }
  if (mpz_sgn(zn.get()) != 0) {
    TInteger x = n, remain;
    x.DivideRem(x, remain);
    check.Value("n.DivideRem(n) quotient", x, TMpz("1"));
    check.Value("n.DivideRem(n) remainder", remain, TMpz("0"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  const uint32_t maxGroups = in.ConsumeIntegral<uint8_t>() < 16 ? kMaxLongGroups : kMaxGroups;
  const TMpz zd = DrawOperand(in, kMaxBytes, maxGroups, true);
  const TMpz zq = DrawOperand(in, kMaxBytes, maxGroups, true);
  const TMpz zr = DrawOperand(in, kMaxBytes, kMaxGroups, true);
  TMpz zn;
  mpz_mul(zn.get(), zq.get(), zd.get());
  mpz_add(zn.get(), zn.get(), zr.get());
  int64_t v = DrawInt64(in);
  // -2^63 has no 64-bit magnitude; its behaviour is outside the supported range.
  if (v == std::numeric_limits<int64_t>::min()) v = std::numeric_limits<int64_t>::max();
  TMpz zv;
  mpz_set_si(zv.get(), v);

  const TInteger n = MpzToRecord(zn);
  const TInteger d = MpzToRecord(zd);
  TCheck check("division");
  check.Input("n", zn).Input("d", zd).Input("v", v);
  const bool zero = mpz_sgn(zd.get()) == 0;
  TMpz q, r;
  if (!zero) mpz_tdiv_qr(q.get(), r.get(), zn.get(), zd.get());

  // A zero divisor leaves Divide's self unchanged and makes Modulo's self 0.
  TInteger x = n;
  x.Divide(d);
  check.Value("n.Divide(d)", x, zero ? zn : q);
  check.Value("n / d", n / d, zero ? zn : q);
  x = n;
  x.Modulo(d);
  check.Value("n.Modulo(d)", x, r);
  check.Value("n % d", n % d, r);
  CheckDivideRem(n, d, zn, zd, check);

  if (mpz_sgn(zn.get()) != 0) {
    x = n;
    x.Divide(x);
    check.Value("n.Divide(n)", x, TMpz("1"));
    x = n;
    x.Modulo(x);
    check.Value("n.Modulo(n)", x, TMpz("0"));
  }

  const bool zeroV = v == 0;
  TMpz qv, rv;
  if (!zeroV) mpz_tdiv_qr(qv.get(), rv.get(), zn.get(), zv.get());
  x = n;
  x.Divide(v);
  check.Value("n.Divide(v)", x, zeroV ? zn : qv);
  x = n;
  x.Modulo(v);
  check.Value("n.Modulo(v)", x, rv);
  return 0;
}
