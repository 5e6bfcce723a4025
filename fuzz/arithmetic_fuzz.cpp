// Addition, subtraction and multiplication against GMP: every method form (TInteger and
// 64-bit operands, the schoolbook and the Karatsuba products and squares, self as the
// operand), the operators, increment and decrement, the signs and the comparisons.

#include <cstdint>
#include <limits>

#include "fuzz/check.h"
#include "fuzz/gmp_records.h"
#include "fuzz/operands.h"

namespace {

// Operands reach a few hundred groups, past the Karatsuba threshold and one level of its
// recursion.
constexpr size_t kMaxBytes = 96;
constexpr uint32_t kMaxGroups = 600;

int Sgn(int v) { return (v > 0) - (v < 0); }

// The comparisons of a with b, each as 0 or 1, packed into one number for the check.
int64_t Comparisons(const TInteger& a, const TInteger& b) {
  return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}
int64_t ComparisonsOf(int c) {
  return (c == 0) | (c != 0) << 1 | (c < 0) << 2 | (c <= 0) << 3 | (c > 0) << 4 | (c >= 0) << 5;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RecordMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  UseDrawnBase(in);
  const TMpz za = DrawOperand(in, kMaxBytes, kMaxGroups, true);
  const TMpz zb = DrawOperand(in, kMaxBytes, kMaxGroups, true);
  int64_t v = DrawInt64(in);
  // -2^63 has no 64-bit negation or magnitude, which Subtract and Mult would need.
  if (v == std::numeric_limits<int64_t>::min()) v = 0;
  TMpz zv;
  mpz_set_si(zv.get(), v);

  const TInteger a = MpzToRecord(za);
  const TInteger b = MpzToRecord(zb);
  TCheck check("arithmetic");
  check.Input("a", za).Input("b", zb).Input("v", v);
  TMpz want;

  mpz_add(want.get(), za.get(), zb.get());
  TInteger x = a;
  x.Add(b);
  check.Value("a.Add(b)", x, want);
  check.Value("a + b", a + b, want);
  mpz_sub(want.get(), za.get(), zb.get());
  x = a;
  x.Subtract(b);
  check.Value("a.Subtract(b)", x, want);
  check.Value("a - b", a - b, want);
  check.Value("b after use", b, zb);

  mpz_mul(want.get(), za.get(), zb.get());
  x = a;
  x.Mult(b);
  check.Value("a.Mult(b)", x, want);
  x = a;
  x.FastMult(b);
  check.Value("a.FastMult(b)", x, want);
  check.Value("b after FastMult", b, zb);
  check.Value("a * b", a * b, want);

  mpz_mul(want.get(), za.get(), za.get());
  x = a;
  x.Square();
  check.Value("a.Square()", x, want);
  x = a;
  x.FastSquare();
  check.Value("a.FastSquare()", x, want);
  x = a;
  x.FastMult(x);
  check.Value("a.FastMult(a)", x, want);
  x = a;
  x.Mult(a);
  check.Value("a.Mult(copy of a)", x, want);

  mpz_add(want.get(), za.get(), za.get());
  x = a;
  x.Add(x);
  check.Value("a.Add(a)", x, want);
  x = a;
  x.Subtract(x);
  check.Value("a.Subtract(a)", x, TMpz("0"));

  mpz_add(want.get(), za.get(), zv.get());
  x = a;
  x.Add(v);
  check.Value("a.Add(v)", x, want);
  mpz_sub(want.get(), za.get(), zv.get());
  x = a;
  x.Subtract(v);
  check.Value("a.Subtract(v)", x, want);
  mpz_mul(want.get(), za.get(), zv.get());
  x = a;
  x.Mult(v);
  check.Value("a.Mult(v)", x, want);

  mpz_neg(want.get(), za.get());
  check.Value("-a", -a, want);
  x = a;
  x.ChangeSign();
  check.Value("a.ChangeSign()", x, want);
  mpz_abs(want.get(), za.get());
  x = a;
  x.AbsoluteValue();
  check.Value("a.AbsoluteValue()", x, want);

  mpz_add_ui(want.get(), za.get(), 1);
  x = a;
  check.Value("++a", ++x, want);
  check.Value("a after ++a", x, want);
  x = a;
  check.Value("a++", x++, za);
  check.Value("a after a++", x, want);
  mpz_sub_ui(want.get(), za.get(), 1);
  x = a;
  check.Value("--a", --x, want);
  check.Value("a after --a", x, want);
  x = a;
  check.Value("a--", x--, za);
  check.Value("a after a--", x, want);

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
