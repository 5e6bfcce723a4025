// Addition and subtraction: the signs decide between adding and subtracting magnitudes.

#include "bigint/internal.h"
#include "platform/messages.h"

namespace {

using bigint::TConstGroups;
using bigint::TGroups;

// self's magnitude := abs(self) + abs(y); self's sign is kept. y may be self.
void AddAbs(TInteger& self, const TInteger& y) {
  const size_t la = self.fDigits.size();
  const size_t lb = y.fDigits.size();
  const size_t length = la > lb ? la : lb;
  self.fDigits.resize(length + 1, 0);  // y's groups are read through spans taken after this
  const TConstGroups a(self.fDigits.data(), la);
  const TConstGroups b(y.fDigits.data(), lb);
  const TGroups r(self.fDigits.data(), length);
  self.fDigits[length] =
      la >= lb ? bigint::AddGroups(r, a, b, self.Base) : bigint::AddGroups(r, b, a, self.Base);
  bigint::Trim(self);
}

// self := the difference of the magnitudes of self and y, with the sign of the larger one;
// ySign is the sign y counts with (reversed for a subtraction). y may be self.
void SubtractAbs(TInteger& self, const TInteger& y, int32_t ySign) {
  const int32_t c = bigint::CompareAbs(self, y);
  if (c == 0) {
    self.AssignZero();
    return;
  }
  const size_t la = self.fDigits.size();
  const size_t lb = y.fDigits.size();
  int64_t borrow = 0;
  if (c > 0) {
    const TGroups r(self.fDigits);
    borrow = bigint::SubtractGroups(r, r, TConstGroups(y.fDigits), self.Base);
  } else {
    self.fDigits.resize(lb, 0);
    borrow = bigint::SubtractGroups(TGroups(self.fDigits), TConstGroups(y.fDigits),
                                    TConstGroups(self.fDigits.data(), la), self.Base);
    self.Sign = ySign;
  }
  if (borrow != 0) ShowMessage("Subtract error");
  bigint::Trim(self);
}

// self := self + (ySign times abs(y)).
void AddSigned(TInteger& self, const TInteger& y, int32_t ySign) {
  if (self.Sign == ySign) {
    AddAbs(self, y);
  } else {
    SubtractAbs(self, y, ySign);
  }
}

}  // namespace

void TInteger::Add(const TInteger& I2) {
  const bigint::TSameBase y(*this, I2);
  AddSigned(*this, *y, y->Sign);
}

void TInteger::Add(int64_t I2) {
  bigint::TScratch y(I2, Base);
  AddSigned(*this, *y, y->Sign);
}

void TInteger::Subtract(const TInteger& I2) {
  const bigint::TSameBase y(*this, I2);
  AddSigned(*this, *y, -y->Sign);
}

void TInteger::Subtract(int64_t I2) {
  bigint::TScratch y(I2, Base);
  AddSigned(*this, *y, -y->Sign);
}

namespace bigint {

int64_t AddGroups(TGroups r, TConstGroups a, TConstGroups b, int64_t B) {
  int64_t carry = 0;
  size_t i = 0;
  for (; i < b.size(); ++i) {  // branch-free: the carries of random groups are unpredictable
    const int64_t s = a[i] + b[i] + carry;
    carry = static_cast<int64_t>(s >= B);
    r[i] = s - (-carry & B);
  }
  const bool inPlace = r.data() == a.data();
  for (; i < a.size(); ++i) {
    if (carry == 0 && inPlace) break;  // the rest of a is already in place
    const int64_t s = a[i] + carry;
    carry = static_cast<int64_t>(s >= B);
    r[i] = s - (-carry & B);
  }
  return carry;
}

int64_t AddCarry(TGroups r, int64_t carry, int64_t B) {
  for (auto& g : r) {
    if (carry == 0) break;
    const int64_t s = g + carry;
    carry = s / B;
    g = s - carry * B;
  }
  return carry;
}

int64_t SubtractGroups(TGroups r, TConstGroups a, TConstGroups b, int64_t B) {
  int64_t borrow = 0;
  size_t i = 0;
  for (; i < b.size(); ++i) {
    const int64_t s = a[i] - b[i] - borrow;
    borrow = static_cast<int64_t>(s < 0);
    r[i] = s + (-borrow & B);
  }
  const bool inPlace = r.data() == a.data();
  for (; i < a.size(); ++i) {
    if (borrow == 0 && inPlace) break;
    const int64_t s = a[i] - borrow;
    borrow = static_cast<int64_t>(s < 0);
    r[i] = s + (-borrow & B);
  }
  return borrow;
}

}  // namespace bigint
