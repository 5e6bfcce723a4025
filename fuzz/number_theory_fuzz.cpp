// Powers, roots, gcd and modular arithmetic against GMP: ModPow (also with self as the
// exponent or the modulus), InvMod, Gcd (both forms), Sqroot, NRoot, Pow, Factorial,
// BitCount, IsProbablyPrime and Getnextprime, with their fixed results for the inputs that
// have no ordinary answer. One input tries one family; the sizes keep every call short.

#include <cstdint>
#include <iterator>

#include "fuzz/check.h"
#include "fuzz/gmp_records.h"
#include "fuzz/operands.h"

namespace {

// self^e reduced by the truncated remainder by m, step by step: the magnitude's power modulo
// abs(m), with the sign of the base for an odd exponent. Exponent 0 gives 1, a negative
// exponent or a zero modulus leaves self.
TMpz ExpectedModPow(const TMpz& b, const TMpz& e, const TMpz& m) {
  if (mpz_sgn(e.get()) == 0) return TMpz("1");
  if (mpz_sgn(e.get()) < 0 || mpz_sgn(m.get()) == 0) return b;
  TMpz result, magnitude = b, modulus = m;
  mpz_abs(magnitude.get(), magnitude.get());
  mpz_abs(modulus.get(), modulus.get());
  mpz_powm(result.get(), magnitude.get(), e.get(), modulus.get());
  if (mpz_sgn(b.get()) < 0 && mpz_odd_p(e.get())) mpz_neg(result.get(), result.get());
  return result;
}

void CheckModPow(FuzzedDataProvider& in, TCheck& check) {
  const TMpz b = DrawOperand(in, 40, 30, true);
  const TMpz e = DrawOperand(in, 24, 8, true);
  const TMpz m = DrawOperand(in, 40, 30, true);
  check.Input("base", b).Input("exponent", e).Input("modulus", m);
  TInteger x = MpzToRecord(b);
  x.ModPow(MpzToRecord(e), MpzToRecord(m));
  check.Value("ModPow", x, ExpectedModPow(b, e, m));
  x = MpzToRecord(b);
  x.ModPow(MpzToRecord(e), x);
  check.Value("ModPow, self as the modulus", x, ExpectedModPow(b, e, b));
  x = MpzToRecord(b);
  x.ModPow(x, MpzToRecord(m));
  check.Value("ModPow, self as the exponent", x, ExpectedModPow(b, b, m));
}

// The inverse of a's magnitude modulo abs(m) in 1 .. abs(m)-1, negated for a negative a;
// 0 when there is none or abs(m) is 1.
TMpz ExpectedInvMod(const TMpz& a, const TMpz& m) {
  TMpz result, magnitude = a, modulus = m;
  mpz_abs(magnitude.get(), magnitude.get());
  mpz_abs(modulus.get(), modulus.get());
  if (mpz_sgn(a.get()) == 0 || mpz_cmp_ui(modulus.get(), 1) <= 0 ||
      mpz_invert(result.get(), magnitude.get(), modulus.get()) == 0) {
    return TMpz("0");
  }
  if (mpz_sgn(a.get()) < 0) mpz_neg(result.get(), result.get());
  return result;
}

void CheckInvModGcd(FuzzedDataProvider& in, TCheck& check) {
  const TMpz common = DrawOperand(in, 16, 40, false);
  TMpz a = DrawOperand(in, 48, 120, true);
  TMpz m = DrawOperand(in, 48, 120, true);
  if (in.ConsumeBool()) {  // a common factor, so that the gcd is not 1
    mpz_mul(a.get(), a.get(), common.get());
    mpz_mul(m.get(), m.get(), common.get());
  }
  const int64_t v = DrawInt64(in);
  TMpz zv;
  mpz_set_si(zv.get(), v);
  check.Input("a", a).Input("m", m).Input("v", v);
  TInteger x = MpzToRecord(a);
  x.InvMod(MpzToRecord(m));
  check.Value("InvMod", x, ExpectedInvMod(a, m));

  // The gcd is 0 when either operand is 0.
  const auto gcd = [](const TMpz& p, const TMpz& q) {
    TMpz g;
    if (mpz_sgn(p.get()) != 0 && mpz_sgn(q.get()) != 0) mpz_gcd(g.get(), p.get(), q.get());
    return g;
  };
  x = MpzToRecord(a);
  x.Gcd(MpzToRecord(m));
  check.Value("Gcd", x, gcd(a, m));
  x = MpzToRecord(a);
  x.Gcd(v);
  check.Value("Gcd(int64)", x, gcd(a, zv));
}

void CheckRoots(FuzzedDataProvider& in, TCheck& check) {
  const TMpz a = DrawOperand(in, 64, 120, true);
  int64_t r = 0;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: r = in.ConsumeIntegralInRange<int64_t>(-2, 12); break;
    case 1: r = in.ConsumeIntegralInRange<int64_t>(13, 1100); break;
    case 2: r = in.ConsumeIntegralInRange<int64_t>(2147483640, 2147483660); break;
    default: r = in.ConsumeIntegral<int64_t>(); break;
  }
  check.Input("a", a).Input("root", r);
  // 0 for a value that is not positive or a root below 2.
  const auto root = [&a](int64_t k) {
    TMpz q;
    if (mpz_sgn(a.get()) > 0 && k >= 2) mpz_root(q.get(), a.get(), static_cast<unsigned long>(k));
    return q;
  };
  TInteger x = MpzToRecord(a);
  x.Sqroot();
  check.Value("Sqroot", x, root(2));
  x = MpzToRecord(a);
  x.NRoot(r);
  check.Value("NRoot", x, root(r));
}

void CheckPow(FuzzedDataProvider& in, TCheck& check) {
  const TMpz a = DrawOperand(in, 24, 20, true);
  // Exponents that keep the power below about 40000 bits.
  const auto bits = static_cast<int64_t>(mpz_sizeinbase(a.get(), 2));
  const int64_t e = in.ConsumeIntegralInRange<int64_t>(-3, 40000 / bits + 2);
  check.Input("a", a).Input("exponent", e);
  TMpz want;
  if (e >= 0) mpz_pow_ui(want.get(), a.get(), static_cast<unsigned long>(e));
  TInteger x = MpzToRecord(a);
  x.Pow(e);
  check.Value("Pow", x, want);
}

void CheckFactorial(FuzzedDataProvider& in, TCheck& check) {
  // Small values, and values the routine leaves unchanged: negative ones and those from
  // 2^31 - 1 on.
  TMpz a;
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: mpz_set_si(a.get(), in.ConsumeIntegralInRange<int64_t>(-3, 1500)); break;
    case 1: mpz_set_si(a.get(), in.ConsumeIntegralInRange<int64_t>(2147483647, 2147483660)); break;
    default: a = DrawOperand(in, 24, 10, true); break;
  }
  const bool unchanged = mpz_sgn(a.get()) < 0 || mpz_cmp_ui(a.get(), 2147483647) >= 0;
  if (!unchanged && mpz_cmp_ui(a.get(), 1500) > 0) return;
  check.Input("a", a);
  TMpz want = a;
  if (!unchanged) mpz_fac_ui(want.get(), mpz_get_ui(a.get()));
  TInteger x = MpzToRecord(a);
  x.Factorial();
  check.Value("Factorial", x, want);
}

void CheckBitsAndPrimes(FuzzedDataProvider& in, TCheck& check) {
  // Getnextprime may test dozens of candidates with ten Miller-Rabin rounds each: 384 bits
  // keep that within milliseconds.
  TMpz a = DrawOperand(in, 16, 4, true);
  mpz_tdiv_r_2exp(a.get(), a.get(), 384);
  check.Input("a", a);
  const TInteger x = MpzToRecord(a);
  const int64_t bits = mpz_sgn(a.get()) > 0 ? static_cast<int64_t>(mpz_sizeinbase(a.get(), 2)) : 0;
  check.Equal("BitCount", x.BitCount(), bits);
  // Ten Miller-Rabin rounds with random bases: a composite passes with a chance below 4^-10,
  // and for the values drawn here far below that.
  // GMP judges the magnitude; values below 2 are not prime.
  const bool prime = mpz_cmp_ui(a.get(), 2) >= 0 && mpz_probab_prime_p(a.get(), 30) > 0;
  check.Equal("IsProbablyPrime", x.IsProbablyPrime(), prime);
  TMpz next("3");  // 3 from every value below 3
  if (mpz_cmp_ui(a.get(), 3) >= 0) mpz_nextprime(next.get(), a.get());
  TInteger y = x;
  y.Getnextprime();
  check.Value("Getnextprime", y, next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  using TFamily = void (*)(FuzzedDataProvider&, TCheck&);
  static constexpr TFamily kFamilies[] = {CheckModPow, CheckInvModGcd, CheckRoots,
                                          CheckPow,    CheckFactorial, CheckBitsAndPrimes};
  static constexpr const char* kNames[] = {"ModPow", "InvMod and Gcd", "Sqroot and NRoot",
                                           "Pow", "Factorial", "BitCount and primality"};
  const auto family = in.ConsumeIntegralInRange<size_t>(0, std::size(kFamilies) - 1);
  TCheck check(kNames[family]);
  kFamilies[family](in, check);
  return 0;
}
