// The digit base, the scratch pool and the unit's start-up and shut-down.

#include <deque>

#include "bigint/internal.h"
#include "platform/messages.h"
#include "platform/system_random.h"
#include "platform/unit_order.h"

namespace {

constexpr int32_t kMinBase = 10;
constexpr int32_t kMaxBase = 1000000;
constexpr int32_t kPoolSlots = 20;

int32_t gDigitBase = 100000;
int32_t gGroupDigits = 5;
int32_t gScratchCount = 0;
uint64_t gPoolGeneration = 0;

// The pool lives in the unit object, so that it exists from the unit's start-up (before the
// other units) until its shut-down. A deque keeps the slots in place when it grows, so the
// scratch values handed out stay valid.
struct TBigIntegerUnit {
  std::deque<TInteger> pool;

  TBigIntegerUnit() {
    SetDigitBase(100000);
    Randomize();
  }
  ~TBigIntegerUnit() { pool.clear(); }
};

TBigIntegerUnit unit __attribute__((init_priority(RNGCHISQ_INIT_BIGINT)));

// Makes the pool exactly kPoolSlots zero slots at DigitBase; slots that stay keep their place.
void RebuildPool() {
  unit.pool.resize(kPoolSlots);
  for (auto& slot : unit.pool) slot.Create(0);
  gScratchCount = 0;
  ++gPoolGeneration;
}

// The next free slot, after growing the pool by one slot when all are in use.
TInteger& NextSlot() {
  if (gScratchCount == static_cast<int32_t>(unit.pool.size())) unit.pool.emplace_back();
  return unit.pool[gScratchCount];
}

}  // namespace

const int32_t& DigitBase = gDigitBase;
const int32_t& GroupDigits = gGroupDigits;
const int32_t& ScratchCount = gScratchCount;

void SetDigitBase(int32_t requestedBase) {
  int32_t n = requestedBase > kMaxBase ? kMaxBase : requestedBase < kMinBase ? kMinBase
                                                                              : requestedBase;
  gDigitBase = 10;
  gGroupDigits = 1;
  while (n > 10) {
    n /= 10;
    gDigitBase *= 10;
    ++gGroupDigits;
  }
  if (gScratchCount > 0) {
    ShowMessage("Warning - Base value changed,\rall scratchpad variables have been released");
  }
  RebuildPool();
}

int32_t ScratchPoolSize() { return static_cast<int32_t>(unit.pool.size()); }

namespace bigint {

TInteger& TakeScratch(const TInteger& source) {
  TInteger& slot = NextSlot();
  slot.Assign(source);
  ++gScratchCount;
  return slot;
}

TInteger& TakeScratch(int64_t value) {
  TInteger& slot = NextSlot();
  slot.Assign(value);
  ++gScratchCount;
  return slot;
}

TInteger& TakeScratchZero() { return TakeScratch(int64_t{0}); }

void ReleaseScratch() {
  --gScratchCount;
  TInteger& slot = unit.pool[gScratchCount];
  SetGroupCount(slot, 1);
  slot.Base = DigitBase;
}

uint64_t ScratchPoolGeneration() { return gPoolGeneration; }

}  // namespace bigint
