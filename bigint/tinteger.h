#pragma once
// TInteger: an arbitrary-precision signed integer with value semantics. The magnitude is held
// in digit groups of a power-of-ten base (10 ... 1000000), least significant group first, so
// decimal text converts group by group without dividing the whole number.
//
// Normal form, which every public operation leaves behind: every group in 0 .. Base-1; at
// least one group; the top group non-zero unless the value is zero; zero is one group 0 with
// Sign 0. Free leaves no groups and SetSign sets the sign alone; a record emptied by Free
// counts as zero wherever it is read.
//
// Where the routines live:
//   representation.cpp    construction, assignment, signs, comparison, ConvertToInt64
//   scratch_pool.cpp      digit base, scratch pool, the unit's start-up and shut-down
//   decimal_text.cpp      Assign from decimal text, ConvertToDecimalString
//   add_subtract.cpp      Add, Subtract
//   products.cpp          Mult, Square, FastMult, FastSquare: the kernel chosen by size
//                         (schoolbook.cpp: schoolbook rows and Mult by a 64-bit value;
//                         karatsuba.cpp: Karatsuba; ntt.cpp: number-theoretic transform)
//   division.cpp          Divide, Modulo, the DivideRem family (division_kernels.cpp: kernels;
//                         newton_division.cpp: long quotients by Newton's reciprocal)
//   powers_roots.cpp      Pow, Sqroot, NRoot, Factorial (root_kernels.cpp: roots of long values)
//   modular.cpp           ModPow, InvMod, Gcd (residue_arithmetic.cpp: the windowed power
//                         with Montgomery's or Barrett's reduction; lehmer.cpp: Lehmer's gcd)
//   primality.cpp         IsProbablyPrime, Getnextprime
//   random_values.cpp     RandomOfSize, Random;  random_prime.cpp  AssignRandomPrime
//   bit_count.cpp         BitCount
//   hex.cpp               AssignHex, ConvertToHexString (binary_limbs.cpp: radix conversions)
//   operators.cpp         the operator forms and stream output
//
// Single-threaded: the digit base and the scratch pool are process globals without locks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The digit groups of a magnitude; index 0 is the least significant group.
using TDigits = std::vector<int64_t>;

class TInteger {
 public:
  int32_t Sign = 0;  // -1, 0 or +1
  TDigits fDigits;   // the groups of the magnitude, least significant first
  int32_t Base = 0;  // the base of this record's groups: 10, 100, ... 1000000

  // The value 0 at DigitBase.
  TInteger();
  // The value at DigitBase; also the implicit conversion from a 64-bit integer.
  TInteger(int64_t value);

  // ---- Representation and conversions ---------------------------------------------------

  // Base := DigitBase, then Assign(initialValue).
  void Create(int64_t initialValue);
  // Removes all groups and sets Sign to 0; Base is kept.
  void Free();
  // self := I2, re-expressed through decimal text when I2's base differs from self's.
  void Assign(const TInteger& I2);
  // self := I2 exactly (also -2^63), with Base := DigitBase.
  void Assign(int64_t I2);
  // self := the decimal value of the text: digits count, a '-' anywhere makes it negative,
  // every other character is skipped; text without a digit gives 0. Base is kept.
  void Assign(std::string_view text);
  // self := 0 (Base kept).
  void AssignZero();
  // self := 1 (Base kept).
  void AssignOne();
  // Makes a negative value positive.
  void AbsoluteValue();
  // Sign := -Sign.
  void ChangeSign();
  // Sign := the sign of s; the groups are not looked at.
  void SetSign(int32_t s);
  // The Sign field.
  int32_t GetSign() const;
  bool IsPositive() const;
  bool IsNegative() const;
  // Sign is 0 (whatever the groups hold).
  bool IsZero() const;
  // The lowest group is odd (every base is even, so this is the parity of the value).
  bool IsOdd() const;
  // The Base field.
  int32_t GetBase() const;
  // Number of decimal digits of the magnitude (0 for zero); the record is not trimmed.
  int32_t DigitCount() const;
  // -1, 0 or +1 for self <, =, > I2.
  int32_t Compare(const TInteger& I2) const;
  int32_t Compare(int64_t I2) const;
  // Decimal text, with '-' for a negative value; with commas the locale's thousands
  // separator (FormatSettings.ThousandSeparator) stands before every block of three digits.
  std::string ConvertToDecimalString(bool commas) const;
  // When the magnitude is at most 2^63-1: N := the value and true; otherwise false, N kept.
  bool ConvertToInt64(int64_t& N) const;

  // ---- Addition, subtraction, multiplication ---------------------------------------------

  // self := self + I2 (I2 may be self).
  void Add(const TInteger& I2);
  void Add(int64_t I2);
  // self := self - I2 (I2 may be self; I2 is not changed).
  void Subtract(const TInteger& I2);
  void Subtract(int64_t I2);
  // self := self times I2 (I2 may be self), by the fastest kernel for the lengths: schoolbook
  // for short or very unequal operands, Karatsuba for long ones of comparable length (80
  // groups and more, the shorter at least a sixteenth of the longer), the number-theoretic
  // transform from 4000 decimal digits of the shorter.
  void Mult(const TInteger& I2);
  // self := self times I2; one pass over self for multipliers up to 2^31-1.
  void Mult(int64_t I2);
  // self := self squared, by the fastest kernel for the length, as Mult.
  void Square();
  // The same as Mult.
  void FastMult(const TInteger& I2);
  // The same as Square.
  void FastSquare();

  // ---- Division --------------------------------------------------------------------

  // self := the quotient truncated toward zero; a zero divisor leaves self unchanged.
  void Divide(const TInteger& I2);
  void Divide(int64_t I2);
  // self := the truncated remainder (sign of the dividend); a zero divisor gives 0.
  void Modulo(const TInteger& I2);
  void Modulo(int64_t N);
  // self := truncated quotient, remain := truncated remainder. I2 is copied first, so it may
  // be self or remain; when remain is self, self ends holding the remainder.
  void DivideRem(const TInteger& I2, TInteger& remain);
  // The same as DivideRem.
  void DivideRemTrunc(const TInteger& I2, TInteger& remain);
  // Quotient rounded toward minus infinity; remain has the divisor's sign.
  void DivideRemFloor(const TInteger& I2, TInteger& remain);
  // Euclidean quotient; remain in 0 .. abs(I2)-1.
  void DivideRemEuclidean(const TInteger& I2, TInteger& remain);

  // ---- Powers, roots, gcd, modular arithmetic --------------------------------------

  // self := self to the power exponent; 1 for exponent 0, 0 for a negative exponent.
  void Pow(int64_t exponent);
  // self := self to the power I2, reduced by the truncated Modulo by m (m is copied first, so
  // it may be self).
  void ModPow(const TInteger& I2, const TInteger& m);
  // self := the inverse of self modulo abs(I2); 0 when there is none.
  void InvMod(const TInteger& I2);
  // self := gcd(self, I2), not negative; 0 when either is 0.
  void Gcd(const TInteger& I2);
  void Gcd(int64_t I2);
  // self := floor of the square root; 0 when self is not positive.
  void Sqroot();
  // self := floor of the Root-th root; 0 when self is not positive or Root < 2; 1 for every
  // Root of at least the value's bit length (Roots above 2^31 too).
  void NRoot(int64_t Root);
  // self := self factorial for 0 .. 2147483646; other values unchanged.
  void Factorial();

  // ---- Primality, random values, bit count -----------------------------------------

  // True when self is prime: exact below 1000000, with high probability above; false below 2.
  bool IsProbablyPrime() const;
  // self := the smallest odd value above self that IsProbablyPrime accepts; 3 from every
  // value below 3.
  void Getnextprime();
  // self := a random probable prime driven by the seed text; false (self 0) when none found.
  // A seed whose first 7 characters are not a positive decimal integer bounds the random
  // base by 7777777.
  bool AssignRandomPrime(int32_t BitLength, std::string_view seed, bool mustMatchBitLength);
  // self := a random value of exactly size decimal digits (one digit when size < 2).
  void RandomOfSize(int32_t size);
  // self := a uniform random value in 0 .. maxint-1; 0 when maxint < 1.
  void Random(const TInteger& maxint);
  // The number of bits of self; 0 when self is not positive.
  int32_t BitCount() const;

  // ---- Hexadecimal text ------------------------------------------------------------

  // self := the value of the hexadecimal text; false at the first non-hex character.
  bool AssignHex(std::string_view HexStr);
  // Upper-case hexadecimal text; a negative value is '-' and the digits of its magnitude.
  std::string ConvertToHexString() const;

  // ---- Operator forms --------------------------------------------------------------
  // The binary operators build a fresh result at DigitBase from a and apply the method with b.

  // The value as a 64-bit integer, saturated beyond the 64-bit range (so -2^63 converts
  // exactly); explicit, since an implicit form would make mixed expressions ambiguous.
  explicit operator int64_t() const;
  // ConvertToDecimalString(true) (explicit for the same reason).
  explicit operator std::string() const;

  friend TInteger operator-(const TInteger& a);
  friend TInteger operator+(const TInteger& a, const TInteger& b);
  friend TInteger operator-(const TInteger& a, const TInteger& b);
  // The product (Mult).
  friend TInteger operator*(const TInteger& a, const TInteger& b);
  // The truncated quotient (Divide).
  friend TInteger operator/(const TInteger& a, const TInteger& b);
  // The truncated remainder (Modulo).
  friend TInteger operator%(const TInteger& a, const TInteger& b);
  // Prefix forms store and return the new value; postfix forms return the old value.
  TInteger& operator++();
  TInteger& operator--();
  TInteger operator++(int);
  TInteger operator--(int);
  friend bool operator==(const TInteger& a, const TInteger& b);
  friend bool operator!=(const TInteger& a, const TInteger& b);
  friend bool operator<(const TInteger& a, const TInteger& b);
  friend bool operator<=(const TInteger& a, const TInteger& b);
  friend bool operator>(const TInteger& a, const TInteger& b);
  friend bool operator>=(const TInteger& a, const TInteger& b);
};

// ---- Unit-wide state ---------------------------------------------------------------------

// The base given to every record that is created or assigned from a 64-bit integer.
extern const int32_t& DigitBase;
// Decimal digits per group at DigitBase (DigitBase = 10^GroupDigits).
extern const int32_t& GroupDigits;
// The number of scratch values in use; 0 between public operations.
extern const int32_t& ScratchCount;

// Sets DigitBase to the power of ten the request leads to (clamped to 10 ... 1000000) and
// rebuilds the scratch pool with 20 zero slots; warns when scratch values were in use.
// Records created earlier keep their own Base.
void SetDigitBase(int32_t requestedBase);

// The number of slots in the scratch pool (20 after SetDigitBase, growing by one when full).
int32_t ScratchPoolSize();

// ---- Stream output ------------------------------------------------------------------------

#include <iosfwd>

// Writes the decimal text of x, without thousands separators.
std::ostream& operator<<(std::ostream& os, const TInteger& x);
