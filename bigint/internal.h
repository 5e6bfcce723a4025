#pragma once
// Private routines of the big-integer unit, shared by its source files and its tests; not
// part of the library's interface. Two layers: helpers on TInteger records (representation,
// scratch pool), and magnitude kernels over spans of groups in a base B that return their
// carry or borrow and know nothing of signs.

#include <emmintrin.h>

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "bigint/tinteger.h"

namespace bigint {

// ---- Representation --------------------------------------------------------------------

// The number of groups of x.
int32_t GroupCount(const TInteger& x);
// Sets the number of groups to n: groups added are 0, groups beyond n are dropped.
void SetGroupCount(TInteger& x, int32_t n);
// Drops zero groups from the top (one group stays) and sets Sign 0 when the value is zero; a
// record without groups becomes zero. Never gives a sign to a non-zero value.
void Trim(TInteger& x);
// Decimal digits per group of x's own Base.
int32_t GetGroupDigits(const TInteger& x);
// -1, 0 or +1 comparing the magnitudes of two trimmed records.
int32_t CompareAbs(const TInteger& a, const TInteger& b);
// x := v in x's own Base (kept), exactly for every v; one group when abs(v) < Base.
void AssignSmall(TInteger& x, int64_t v);
// The number of decimal digits of a group value (1 for 0).
int32_t DecimalDigits(int64_t group);
// The decimal digits of a group in base B, a power of ten: k for B = 10^k.
int32_t BaseDigits(int64_t B);
// The value of the groups k .. k+count-1 of x (count may run past the top), positive or zero,
// trimmed, in x's base.
TInteger GroupRange(const TInteger& x, size_t k, size_t count);
// x := x times B^k (x's base).
void ShiftUp(TInteger& x, size_t k);
// x := x div B^k, truncated toward zero (the sign is kept unless the result is zero).
void ShiftDown(TInteger& x, size_t k);

// ---- Scratch pool ----------------------------------------------------------------------
// Temporaries of the arithmetic come from a pool of pre-built records and go back last taken
// first. Code takes them only through TScratch, whose destructor gives the value back, also
// when the operation is left by an exception.

// Hands out the next pool slot set to source (through decimal text when the bases differ);
// the pool grows by one slot when all are in use.
TInteger& TakeScratch(const TInteger& source);
// Hands out the next pool slot set to value, at DigitBase.
TInteger& TakeScratch(int64_t value);
// TakeScratch(0).
TInteger& TakeScratchZero();
// Gives the last scratch value taken back, cuts its slot to one group and puts the slot back
// at DigitBase (a holder may re-base its value).
void ReleaseScratch();
// Counts the rebuilds of the pool, so that a holder taken before SetDigitBase does not give
// back a slot of the new pool.
uint64_t ScratchPoolGeneration();

// A scratch value held for one scope.
class TScratch {
 public:
  TScratch() : value_(TakeScratchZero()) {}
  explicit TScratch(const TInteger& source) : value_(TakeScratch(source)) {}
  explicit TScratch(int64_t value) : value_(TakeScratch(value)) {}
  // A scratch value holding value in the given base.
  TScratch(int64_t value, int32_t base) : value_(TakeScratchZero()) {
    value_.Base = base;
    AssignSmall(value_, value);
  }
  ~TScratch() {
    if (generation_ == ScratchPoolGeneration()) ReleaseScratch();
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  TInteger& operator*() { return value_; }
  TInteger* operator->() { return &value_; }

 private:
  TInteger& value_;
  uint64_t generation_ = ScratchPoolGeneration();
};

// An operand seen in the base of the record it acts on: the operand itself when the bases
// agree, else a scratch copy re-expressed through decimal text.
class TSameBase {
 public:
  TSameBase(const TInteger& self, const TInteger& operand) : value_(&operand) {
    if (operand.Base != self.Base) {
      copy_.emplace();
      (*copy_)->Base = self.Base;
      (*copy_)->Assign(operand);
      value_ = &**copy_;
    }
  }
  const TInteger& operator*() const { return *value_; }
  const TInteger* operator->() const { return value_; }

 private:
  std::optional<TScratch> copy_;
  const TInteger* value_;
};

// ---- Magnitude kernels -----------------------------------------------------------------
// Groups are signed 64-bit; inputs are in 0 .. B-1 unless a routine says otherwise.

using TGroups = std::span<int64_t>;
using TConstGroups = std::span<const int64_t>;

// Partial sums of the schoolbook products stay unreduced while below this bound.
inline constexpr int64_t kLazyBound = int64_t{1} << 48;
// FastMult uses Mult when the shorter operand has fewer groups than this ...
inline constexpr int32_t kKaratsubaMinGroups = 80;
// ... or fewer than the longer's group count divided by this.
inline constexpr int32_t kKaratsubaMaxRatio = 16;
// Karatsuba blocks of at most this many groups go to the schoolbook base case.
inline constexpr int32_t kKaratsubaBaseCase = 100;
// Products whose shorter operand has at least this many decimal digits go to the
// number-theoretic transform.
inline constexpr int64_t kTransformMinDigits = 4000;

// The product kernels on records of one base; each leaves x in normal form.

// x := x times y, schoolbook.
void SchoolbookMult(TInteger& x, const TInteger& y);
// x := x squared, schoolbook forming each cross product once.
void SchoolbookSquare(TInteger& x);
// x := x times y by Karatsuba, both padded to a power of two.
void KaratsubaMult(TInteger& x, const TInteger& y);
// x := x squared by Karatsuba.
void KaratsubaSquare(TInteger& x);
// True when the transform takes a product of la and lb groups in base B.
bool NttApplies(size_t la, size_t lb, int64_t B);
// The groups of a times b in base B, normalised, without zero groups at the top (none for
// zero): the convolution of nine-digit coefficients modulo three primes, joined by the
// Chinese remainder theorem.
std::vector<int64_t> NttMultiply(TConstGroups a, TConstGroups b, int64_t B);
// The same for a squared, with one forward transform per prime.
std::vector<int64_t> NttSquare(TConstGroups a, int64_t B);

// Calls f(B) with B as a compile-time constant (std::integral_constant) when it is one of
// the digit bases, so that the divisions by B inside f become multiplications; with a plain
// int64_t otherwise.
template <typename F>
decltype(auto) WithBase(int64_t B, F&& f) {
  switch (B) {
    case 10: return f(std::integral_constant<int64_t, 10>{});
    case 100: return f(std::integral_constant<int64_t, 100>{});
    case 1000: return f(std::integral_constant<int64_t, 1000>{});
    case 10000: return f(std::integral_constant<int64_t, 10000>{});
    case 100000: return f(std::integral_constant<int64_t, 100000>{});
    case 1000000: return f(std::integral_constant<int64_t, 1000000>{});
    default: return f(B);
  }
}

// r := a + b with a.size() >= b.size(): r has a.size() groups and may be a or b; returns the
// carry out (0 or 1).
int64_t AddGroups(TGroups r, TConstGroups a, TConstGroups b, int64_t B);
// r := r + carry (carry >= 0); returns the carry out.
int64_t AddCarry(TGroups r, int64_t carry, int64_t B);
// r := a - b with a.size() >= b.size(): r has a.size() groups and may be a or b; returns
// the borrow out (0 or 1).
int64_t SubtractGroups(TGroups r, TConstGroups a, TConstGroups b, int64_t B);
// w[0 .. |a|+|b|-1] := a times b, schoolbook with lazy carries: a partial sum is stored
// unreduced while below kLazyBound, else reduced with its carry passed on. The groups of a
// and b may exceed B-1 (Karatsuba sums); w's groups end below kLazyBound or hold a carry.
void MulBasecase(TConstGroups a, TConstGroups b, TGroups w, int64_t B);
// w[0 .. 2|a|-1] := a squared, each cross product formed once and doubled; lazy as above.
void SqrBasecase(TConstGroups a, TGroups w, int64_t B);
// Brings every group of w into 0 .. B-1 from the bottom up (carries rounded toward minus
// infinity, so negative groups are allowed); returns the carry out of the top group.
int64_t DoCarry(TGroups w, int64_t B);
// w[0 .. 2n-1] := a times b, unnormalised (groups may exceed B-1 or be negative), for n =
// |a| = |b| a power of two; w holds 6n zero-filled groups laid out per recursion level as
// R0 [0, n), R2 [n, 2n), R1 [2n, 3n), SA [5n, 5.5n), SB [5.5n, 6n).
void KaratsubaMul(TConstGroups a, TConstGroups b, TGroups w, int64_t B);
// w[0 .. 2n-1] := a squared, unnormalised; w holds max(5.5n, 2n) groups, layout as above.
void KaratsubaSqr(TConstGroups a, TGroups w, int64_t B);
// The number of levels of unnormalised Karatsuba recursion above the base case whose 64-bit
// intermediates are proven to stay in range for groups below B, from worst-case bounds.
int32_t KaratsubaExactDepth(int64_t B, bool squaring);
// w[0 .. 2n-1] := a times b in normal form (groups in 0 .. B-1), for any power of two n:
// blocks of at most exactDepth levels run unnormalised and are carried at once; the levels
// above them add and subtract normalised halves, so no intermediate can overflow. Returns
// the carry left above the top group (0 unless an invariant is broken).
int64_t KaratsubaMulExact(TConstGroups a, TConstGroups b, TGroups w, int64_t B,
                          int32_t exactDepth);
// The same for the square of a.
int64_t KaratsubaSqrExact(TConstGroups a, TGroups w, int64_t B, int32_t exactDepth);

// ---- Private routines of division, number theory, primality, hex ------------------------

// Division kernels. Groups are in 0 .. B-1; a small divisor d is positive with d times B
// inside the 64-bit range.

// t := s div d (t has |s| groups and may be s); returns s mod d.
int64_t DivByGroup(TGroups t, TConstGroups s, int64_t d, int64_t B);
// s mod d.
int64_t ModByGroup(TConstGroups s, int64_t d, int64_t B);

// x := x divided by d, truncated toward zero; returns the remainder, with the dividend's sign.
// d = 0 and d = 1 leave x unchanged and return 0. Any d, -2^63 included.
int64_t DivideRemInt64(TInteger& x, int64_t d);
// The magnitude of x := its half, truncated; the sign is kept (0 when the result is zero).
void HalveMagnitude(TInteger& x);


// ---- Row kernels and long division -----------------------------------------------------

// row[j] += factor times b[j] (or -= with kSubtract) for every j, with factor and the groups
// of b in 0 .. 2^32-1 and no carry: two groups at a time by the SSE2 multiply of unsigned
// 32-bit halves into 64-bit products.
template <bool kSubtract>
inline void MultiplyRow(int64_t* row, TConstGroups b, int64_t factor) {
  const __m128i f = _mm_set1_epi64x(factor);
  const int64_t* in = b.data();
  const size_t n = b.size();
  auto apply = [](__m128i w, __m128i p) {
    return kSubtract ? _mm_sub_epi64(w, p) : _mm_add_epi64(w, p);
  };
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128i g0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
    const __m128i g1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j + 2));
    const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j));
    const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j + 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + j), apply(w0, _mm_mul_epu32(g0, f)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + j + 2), apply(w1, _mm_mul_epu32(g1, f)));
  }
  for (; j < n; ++j) row[j] = kSubtract ? row[j] - factor * in[j] : row[j] + factor * in[j];
}

// The working remainder of the long division is brought back near 0 .. B-1 before any of
// its groups could pass this bound.
inline constexpr int64_t kDivisionLazyBound = int64_t{1} << 60;

// q[0 .. |u|-|v|] := u div v and r[0 .. |v|-1] := u mod v, for |u| >= |v| >= 2 groups and a
// non-zero top group of v; work holds |u| + 1 groups. Schoolbook in fused multiply-subtract
// rows over an unnormalised working remainder: each quotient group is the top groups of that
// remainder times a precomputed reciprocal of the divisor's top groups, and may be one off
// either way (the next group makes up for it); one correction at the end brings the
// remainder into 0 .. v-1. The remainder's groups are carried (in one pass without a carry
// chain) whenever they could pass `bound`, at least 8 B^2 (a parameter for the tests).
void LongDivideGroups(TConstGroups u, TConstGroups v, TGroups q, TGroups r, TGroups work,
                      int64_t B, int64_t bound = kDivisionLazyBound);


// ---- Random primes --------------------------------------------------------------------

// AssignRandomPrime without its seeding from the clock: draws from the generator's current
// state, so that a fixed state repeats the search.
bool SearchRandomPrime(TInteger& self, int32_t BitLength, std::string_view seed,
                       bool mustMatchBitLength);


// ---- Division of long values ---------------------------------------------------------

// True when the quotient of a dividend of m groups by a divisor of n groups (m >= n) in base B
// is long enough on both sides for NewtonDivide.
bool NewtonDivisionApplies(size_t m, size_t n, int64_t B);
// quotient := u div v and remainder := u mod v for positive trimmed records of one base
// (u >= v): the quotient from the dividend's top groups times a reciprocal of the divisor's
// top groups, computed by Newton's iteration with fast products, then made exact against the
// remainder.
void NewtonDivide(const TInteger& u, const TInteger& v, TInteger& quotient,
                  TInteger& remainder);

// ---- Roots ---------------------------------------------------------------------------

// floor(n^(1/r)) for 1 <= n <= 2^63-1 and r >= 2, exactly.
int64_t SmallRoot(int64_t n, int64_t r);
// x := floor(sqrt(x)) for x beyond 2^63-1 at DigitBase, by the divide-and-conquer
// square root with one half-length division per level.
void SquareRoot(TInteger& x);
// x := floor(x^(1/r)) for x beyond 2^63-1 at DigitBase and r >= 3, by Newton's iteration
// from above, started from the root of x's top part (recursively).
void NewtonRoot(TInteger& x, int64_t r);

}  // namespace bigint

// ---- Conversions and residues of the modular power, the gcd and the hexadecimal text ---

namespace bigint {

// The magnitude held in `groups` (groups of fromDigits decimal digits, least significant
// first) times 10^shift, as groups of toDigits decimal digits (1 .. 19), least significant
// first, with no zero group at the top (no groups at all for zero).
template <typename TOut, typename TIn>
std::vector<TOut> RegroupDecimal(std::span<const TIn> groups, int32_t fromDigits,
                                 int32_t toDigits, int32_t shift = 0);

// The magnitude of x as binary limbs of 64 bits, least significant first, with no zero limb
// at the top (none for zero).
std::vector<uint64_t> BinaryLimbs(const TInteger& x);
// x := the value of the binary limbs (least significant first), positive or zero, in x's own
// Base.
void AssignBinaryLimbs(TInteger& x, std::span<const uint64_t> limbs);

// Residues modulo the magnitude of m, held in n groups of a working base W = 10^w: the
// largest w up to 8 for which the unreduced product of two residues keeps every group below
// 2n W^2 + 2n W < 2^63, so that products need no carries until they are reduced. Factors
// below W <= 10^8 fit the 32-bit multiply-adds of the schoolbook kernel. The two forms below
// differ only in how a product is reduced.
class TResidueArithmetic {
 public:
  using TResidue = std::vector<int64_t>;

  virtual ~TResidueArithmetic() = default;
  TResidueArithmetic(const TResidueArithmetic&) = delete;
  TResidueArithmetic& operator=(const TResidueArithmetic&) = delete;

  // The residue of the magnitude of x (one division by m).
  TResidue ToResidue(const TInteger& x) const;
  // x := the value the residue stands for, positive or zero, in x's own Base.
  void FromResidue(const TResidue& r, TInteger& x);
  // The residue of 1.
  const TResidue& One() const { return one_; }
  // r := a times b (r may be a or b).
  void Multiply(TResidue& r, const TResidue& a, const TResidue& b);
  // r := a squared (r may be a).
  void Square(TResidue& r, const TResidue& a);
  // a^e for e > 0 given by its binary limbs: left to right over the bits of e with a sliding
  // window of odd powers, its width chosen for the bit length of e.
  TResidue Power(const TResidue& a, std::span<const uint64_t> e);

 protected:
  // For the magnitude of m (not zero).
  explicit TResidueArithmetic(const TInteger& m);
  // Sets the residue of 1, once the reduction and shift_ are set.
  void SetOne();
  // The residue of the double-length product in t_ (2n + 1 groups, unreduced), into r.
  virtual void Reduce(TResidue& r) = 0;
  // r (n + 1 groups, below 3m) := r mod m, by subtractions of m.
  void SubtractModulus(std::span<int64_t> r) const;

  int32_t w_;               // decimal digits per working group
  int64_t W_;               // the working base 10^w
  size_t n_;                // groups of the modulus
  TResidue m_;              // the modulus in working groups
  TInteger modulus_;        // the modulus as a record, for the divisions
  int32_t shift_ = 0;       // the residue of x is x 10^shift_ mod m
  TResidue one_;            // the residue of 1
  std::vector<int64_t> t_;  // the double-length product
};

// Montgomery's form, for a modulus coprime to 10: a residue r stands for r R^-1 mod m, R = W^n.
// A product needs no division by m: n multiply-add rows q_i m, q_i chosen to make group i a
// multiple of W, clear the low half, and the high half is below 2m.
class TMontgomery final : public TResidueArithmetic {
 public:
  // True when the magnitude of m is coprime to 10 (odd, and not a multiple of 5).
  static bool Applies(const TInteger& m);
  // For the magnitude of m, which Applies.
  explicit TMontgomery(const TInteger& m);

 private:
  void Reduce(TResidue& r) override;

  int64_t mInverse_;  // -1/m mod W
};

// Barrett's reduction, for any modulus: a residue is the value itself, and a product x is
// reduced by the quotient estimate floor(floor(x / W^(n-1)) mu / W^(n+1)), mu = floor(W^(2n)
// / m), which is at most two below the true quotient.
class TBarrett final : public TResidueArithmetic {
 public:
  // For the magnitude of m (not zero).
  explicit TBarrett(const TInteger& m);

 private:
  void Reduce(TResidue& r) override;

  TResidue mu_;                   // floor(W^(2n) / m), n + 2 groups
  std::vector<int64_t> product_;  // the quotient estimate's product, 2n + 4 groups
  std::vector<int64_t> low_;      // the low n + 1 groups of its product with m
};

// Lehmer's gcd on records at DigitBase: single-value Euclid on the leading 18 digits of a
// pair gives a matrix of cofactors for many steps at once, applied in one pass.

// The cofactors of a run of Euclid steps: (a, b) becomes (A a + B b, C a + D b); `steps`
// counts them (0 when the leading digits decide none).
struct TLehmerMatrix {
  int64_t A = 1, B = 0, C = 0, D = 1;
  int64_t steps = 0;
};
// The Euclid steps on positive x >= y (trimmed, at DigitBase) that their leading digits
// determine, with every cofactor at most 2^40 in magnitude.
TLehmerMatrix LehmerMatrix(const TInteger& x, const TInteger& y);
// (x, y) := (A x + B y, C x + D y) for non-negative x, y at DigitBase, when both results are
// known to be non-negative; trimmed, positive or zero.
void ApplyLehmerMatrix(TInteger& x, TInteger& y, int64_t A, int64_t B, int64_t C, int64_t D);
// x := gcd(x, y) for x >= y >= 0 at DigitBase; y ends 0.
void LehmerGcd(TInteger& x, TInteger& y);
// Exchanges the values of two records of one base.
void SwapValues(TInteger& x, TInteger& y);

}  // namespace bigint
