// The bit length of a value.

#include "bigint/internal.h"

int32_t TInteger::BitCount() const {
  bigint::TScratch v(*this);
  int32_t count = 0;
  while (v->IsPositive()) {
    bigint::HalveMagnitude(*v);
    ++count;
  }
  return count;
}
