// Schoolbook multiplication and squaring with lazy carries: a partial sum stays unreduced in
// its 64-bit group while below 2^48, and one final pass brings every group into 0 .. B-1.

#include <algorithm>

#include "bigint/internal.h"

namespace {

// The largest multiplier of the one-pass Mult: its products with a group stay far inside
// 64 bits.
constexpr uint64_t kOnePassMultiplier = 2147483647;

// Stores the partial sum t into w by the lazy rule and returns the carry it passes on.
template <typename TBase>
inline int64_t StoreLazy(int64_t& w, int64_t t, TBase B) {
  if (t < bigint::kLazyBound) {
    w = t;
    return 0;
  }
  const int64_t carry = t / B;
  w = t - carry * B;
  return carry;
}

// The largest group of a (0 for no groups).
inline int64_t Largest(bigint::TConstGroups a) {
  return a.empty() ? 0 : *std::max_element(a.begin(), a.end());
}

// Operand groups below this take the plain multiply-adds: their products come from 32-bit
// factors, and the bounds below cannot overflow.
constexpr int64_t kPlainFactorLimit = int64_t{1} << 30;

// The number of leading rows, of `rows`, in which no partial sum can reach the lazy bound
// when every group starts at most at `start` and each row adds at most `product` to it.
// There the lazy rule stores every sum unreduced with carry 0, so those rows are plain
// multiply-adds.
size_t PlainRows(size_t rows, int64_t start, int64_t product) {
  if (product == 0) return rows;
  const int64_t room = bigint::kLazyBound - 1 - start;
  return room < product ? 0 : std::min(rows, static_cast<size_t>(room / product));
}

}  // namespace

void bigint::SchoolbookMult(TInteger& x, const TInteger& y) {
  const size_t la = x.fDigits.size();
  const size_t lb = y.fDigits.size();
  TScratch product;
  TInteger& p = *product;
  p.Base = x.Base;
  p.fDigits.resize(la + lb + 1);
  const TGroups w(p.fDigits);
  MulBasecase(x.fDigits, y.fDigits, w, x.Base);
  w.back() = DoCarry(w.first(w.size() - 1), x.Base);
  const int32_t sign = x.Sign * y.Sign;
  std::swap(x.fDigits, p.fDigits);  // the slot keeps x's old storage for its next use
  x.Sign = sign;
  Trim(x);
}

void TInteger::Mult(int64_t I2) {
  const uint64_t m = I2 < 0 ? uint64_t{0} - static_cast<uint64_t>(I2) : static_cast<uint64_t>(I2);
  if (m > kOnePassMultiplier) {
    bigint::TScratch y(I2, Base);
    Mult(*y);
    return;
  }
  const auto factor = static_cast<int64_t>(m);
  const int64_t carry = bigint::WithBase(Base, [&](auto B) {
    int64_t c = 0;
    for (auto& g : fDigits) {
      const int64_t t = g * factor + c;
      c = t / B;
      g = t - c * B;
    }
    return c;
  });
  for (int64_t c = carry; c > 0; c /= Base) fDigits.push_back(c % Base);
  bigint::Trim(*this);
  SetSign(Sign * (I2 > 0 ? 1 : I2 < 0 ? -1 : 0));
}

void bigint::SchoolbookSquare(TInteger& x) {
  const size_t n = x.fDigits.size();
  TScratch product;
  TInteger& p = *product;
  p.Base = x.Base;
  p.fDigits.resize(2 * n + 1);
  const TGroups w(p.fDigits);
  SqrBasecase(x.fDigits, w, x.Base);
  w.back() = DoCarry(w.first(w.size() - 1), x.Base);
  std::swap(x.fDigits, p.fDigits);
  x.Sign = 1;
  Trim(x);
}

namespace bigint {

void MulBasecase(TConstGroups a, TConstGroups b, TGroups w, int64_t B) {
  const size_t la = a.size();
  const size_t lb = b.size();
  std::fill_n(w.begin(), la + lb, 0);
  const int64_t largestA = Largest(a);
  const int64_t largestB = Largest(b);
  const size_t plain = largestA < kPlainFactorLimit && largestB < kPlainFactorLimit
                           ? PlainRows(la, 0, largestA * largestB)
                           : 0;
  for (size_t i = 0; i < plain; ++i) MultiplyRow<false>(w.data() + i, b, a[i]);
  WithBase(B, [&](auto base) {
    for (size_t i = plain; i < la; ++i) {
      const int64_t ai = a[i];
      if (ai == 0) continue;  // a zero row adds nothing
      int64_t* row = w.data() + i;
      int64_t carry = 0;
      for (size_t j = 0; j < lb; ++j) carry = StoreLazy(row[j], ai * b[j] + row[j] + carry, base);
      row[lb] += carry;
    }
  });
}

void SqrBasecase(TConstGroups a, TGroups w, int64_t B) {
  const size_t n = a.size();
  std::fill_n(w.begin(), 2 * n, 0);
  for (size_t i = 0; i < n; ++i) {
    const int64_t s = a[i] * a[i];
    if (s < kLazyBound) {
      w[2 * i] = s;
    } else {
      const int64_t c = s / B;
      w[2 * i] = s - c * B;
      w[2 * i + 1] = c;
    }
  }
  // A group starts from its diagonal term, at most the largest square (or below B when that
  // was split), and each cross row adds at most twice the largest square.
  const int64_t largest = Largest(a);
  const size_t rows = n > 0 ? n - 1 : 0;
  const size_t plain = largest < kPlainFactorLimit
                           ? PlainRows(rows, largest * largest, 2 * largest * largest)
                           : 0;
  for (size_t i = 0; i < plain; ++i) {
    MultiplyRow<false>(w.data() + 2 * i + 1, a.subspan(i + 1), 2 * a[i]);
  }
  WithBase(B, [&](auto base) {
    for (size_t i = plain; i < rows; ++i) {
      const int64_t twice = 2 * a[i];
      if (twice == 0) continue;
      int64_t* row = w.data() + i;
      int64_t carry = 0;
      for (size_t j = i + 1; j < n; ++j) {
        carry = StoreLazy(row[j], twice * a[j] + row[j] + carry, base);
      }
      row[n] += carry;
    }
  });
}

int64_t DoCarry(TGroups w, int64_t B) {
  return WithBase(B, [w](auto base) {
    int64_t carry = 0;
    for (auto& g : w) {
      const int64_t x = g + carry;
      carry = x >= 0 ? x / base : (x + 1) / base - 1;  // rounded toward minus infinity
      g = x - carry * base;
    }
    return carry;
  });
}

}  // namespace bigint
