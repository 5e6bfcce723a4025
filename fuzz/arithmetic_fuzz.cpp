// Addition, subtraction and multiplication against GMP: every method form (TInteger and
// 64-bit operands, the schoolbook, Karatsuba and transform products and squares, self as the
// operand), the operators, increment and decrement, the signs and the comparisons.

#include <cstdint>
#include <functional>
#include <limits>

#include "fuzz/check.h"
#include "fuzz/gmp_records.h"
#include "fuzz/operands.h"

namespace {

// Operands reach 900 groups: past the Karatsuba threshold and levels of its recursion, and
// at the bases of five and six digits past the length from which products take the
// number-theoretic transform (4000 digits).
constexpr size_t kMaxBytes = 96;
constexpr uint32_t kMaxGroups = 900;

int Sgn(int v) { return (v > 0) - (v < 0); }

// GMP's op(p, q).
TMpz Gmp(void (*op)(mpz_ptr, mpz_srcptr, mpz_srcptr), const TMpz& p, const TMpz& q) {
  TMpz r;
  op(r.get(), p.get(), q.get());
  return r;
}

// The six comparisons, each as 0 or 1, packed into one number for the check.
int64_t Comparisons(const TInteger& a, const TInteger& b) {
  return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}
int64_t ComparisonsOf(int c) {
  return (c == 0) | (c != 0) << 1 | (c < 0) << 2 | (c <= 0) << 3 | (c > 0) << 4 | (c >= 0) << 5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  const TMpz za = DrawOperand(in, kMaxBytes, kMaxGroups, true);
  const TMpz zb = DrawOperand(in, kMaxBytes, kMaxGroups, true);
  int64_t v = DrawInt64(in);
  // -2^63 has no 64-bit negation or magnitude, which Subtract and Mult would need.
  if (v == std::numeric_limits<int64_t>::min()) v = 0;
  TMpz zv, one, negated, magnitude;
  mpz_set_si(zv.get(), v);
  mpz_set_ui(one.get(), 1);
  mpz_neg(negated.get(), za.get());
  mpz_abs(magnitude.get(), za.get());

  const TInteger a = MpzToRecord(za);
  const TInteger b = MpzToRecord(zb);
  TCheck check("arithmetic");
  check.Input("a", za).Input("b", zb).Input("v", v);

  const TMpz sum = Gmp(mpz_add, za, zb), difference = Gmp(mpz_sub, za, zb);
  const TMpz product = Gmp(mpz_mul, za, zb), square = Gmp(mpz_mul, za, za);
  const TMpz next = Gmp(mpz_add, za, one), previous = Gmp(mpz_sub, za, one);
  const struct {
    const char* name;
    std::function<void(TInteger&)> apply;
    TMpz want;
  } kMethods[] = {
      {"a.Add(b)", [&](TInteger& x) { x.Add(b); }, sum},
      {"a.Subtract(b)", [&](TInteger& x) { x.Subtract(b); }, difference},
      {"a.Mult(b)", [&](TInteger& x) { x.Mult(b); }, product},
      {"a.FastMult(b)", [&](TInteger& x) { x.FastMult(b); }, product},
      {"a.Square()", [](TInteger& x) { x.Square(); }, square},
      {"a.FastSquare()", [](TInteger& x) { x.FastSquare(); }, square},
      {"a.FastMult(a)", [](TInteger& x) { x.FastMult(x); }, square},
      {"a.Mult(copy of a)", [&](TInteger& x) { x.Mult(a); }, square},
      {"a.Add(a)", [](TInteger& x) { x.Add(x); }, Gmp(mpz_add, za, za)},
      {"a.Subtract(a)", [](TInteger& x) { x.Subtract(x); }, TMpz("0")},
      {"a.Add(v)", [&](TInteger& x) { x.Add(v); }, Gmp(mpz_add, za, zv)},
      {"a.Subtract(v)", [&](TInteger& x) { x.Subtract(v); }, Gmp(mpz_sub, za, zv)},
      {"a.Mult(v)", [&](TInteger& x) { x.Mult(v); }, Gmp(mpz_mul, za, zv)},
      {"a.ChangeSign()", [](TInteger& x) { x.ChangeSign(); }, negated},
      {"a.AbsoluteValue()", [](TInteger& x) { x.AbsoluteValue(); }, magnitude},
      {"++a", [&](TInteger& x) { check.Value("the value of ++a", ++x, next); }, next},
      {"a++", [&](TInteger& x) { check.Value("the value of a++", x++, za); }, next},
      {"--a", [&](TInteger& x) { check.Value("the value of --a", --x, previous); }, previous},
      {"a--", [&](TInteger& x) { check.Value("the value of a--", x--, za); }, previous},
  };
  for (const auto& method : kMethods) {
    TInteger x = a;
    method.apply(x);
    check.Value(method.name, x, method.want);
    check.Value(std::string("b after ") + method.name, b, zb);
  }
  check.Value("a + b", a + b, sum);
  check.Value("a - b", a - b, difference);
  check.Value("a * b", a * b, product);
  check.Value("-a", -a, negated);

  const int sign = mpz_sgn(za.get());
  check.Equal("GetSign", a.GetSign(), sign);
  check.Equal("IsPositive IsNegative IsZero",
              a.IsPositive() << 2 | a.IsNegative() << 1 | a.IsZero(),
              (sign > 0) << 2 | (sign < 0) << 1 | (sign == 0));
  check.Equal("IsOdd", a.IsOdd(), mpz_odd_p(za.get()) != 0);

  const int c = Sgn(mpz_cmp(za.get(), zb.get()));
  check.Equal("a.Compare(b)", a.Compare(b), c);
  check.Equal("comparisons of a with b", Comparisons(a, b), ComparisonsOf(c));
  check.Equal("a.Compare(a)", a.Compare(a), 0);
  check.Equal("a.Compare(v)", a.Compare(v), Sgn(mpz_cmp(za.get(), zv.get())));
  return 0;
}
