/*
 * Checks how the digit base and the scratch pool change together. SetDigitBase rounds a request to
 * a power of ten and rebuilds the pool, while TScratch holders take slots in order and must give
 * them back in reverse, tracked by ScratchCount. The fixture-based tests may leave the base
 * changed, since TearDown restores it and also fails on unchecked messages or slots still held.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include "bigint/internal.h"
#include "bigint/test_fixture.h"

namespace {

using TScratchPoolTest = TBigIntTest;

struct TBaseRequest {
  int32_t requested;
  int32_t base;
  int32_t digits;
};

// SetDigitBase clamps to 10 .. 1000000, then divides by 10 until the rest is at most 10, which
// sets the rounding edge. 109 becomes 10 after one division, giving base 100; 110 becomes 11, then
// 1, giving base 1000.
const TBaseRequest kBaseRequests[] = {
    {100000, 100000, 5}, {5000, 10000, 4}, {109, 100, 2},      {110, 1000, 3},
    {10, 10, 1},         {5, 10, 1},       {-7, 10, 1},        {2000000, 1000000, 6},
    {1000000, 1000000, 6}, {999999, 1000000, 6}, {99, 100, 2}, {11, 100, 2},
};

TEST_F(TScratchPoolTest, SetDigitBaseTakesTheRequestToAPowerOfTen) {
  for (const auto& r : kBaseRequests) {
    SCOPED_TRACE(r.requested);
    SetDigitBase(r.requested);
    EXPECT_EQ(DigitBase, r.base);
    EXPECT_EQ(GroupDigits, r.digits);
    EXPECT_EQ(ScratchPoolSize(), 20);
    EXPECT_EQ(ScratchCount, 0);
    EXPECT_EQ(TInteger().Base, r.base);
  }
}

TEST_F(TScratchPoolTest, RecordsKeepTheirBaseWhenTheDigitBaseChanges) {
  TInteger old = 1234567;
  SetDigitBase(1000);
  EXPECT_EQ(old.Base, 100000);
  EXPECT_EQ(old.fDigits, (std::vector<int64_t>{34567, 12}));
  EXPECT_EQ(bigint::GetGroupDigits(old), 5);

  TInteger created = 0;  // created after the change: base 1000
  created.Assign(old);   // converted through decimal text
  EXPECT_EQ(created.Base, 1000);
  EXPECT_EQ(created.fDigits, (std::vector<int64_t>{567, 234, 1}));
  EXPECT_EQ(created.Sign, 1);

  old.Assign(int64_t{-1234567});  // the 64-bit form adopts DigitBase
  EXPECT_EQ(old.Base, 1000);
  EXPECT_EQ(old.fDigits, (std::vector<int64_t>{567, 234, 1}));
}

TEST_F(TScratchPoolTest, PoolGrowsByOneSlotWhenFullAndKeepsItsSize) {
  {
    // The 21st holder is the first to find all 20 slots in use. Each slot gets a different value,
    // so a slot moved or overwritten by the growth would show in the second loop.
    std::vector<std::unique_ptr<bigint::TScratch>> held;
    for (int32_t i = 0; i < 21; ++i) {
      held.push_back(std::make_unique<bigint::TScratch>(int64_t{i} * 100001));
      EXPECT_EQ(ScratchCount, i + 1);
    }
    EXPECT_EQ(ScratchPoolSize(), 21);
    for (int32_t i = 0; i < 21; ++i) {  // growth kept the earlier values in place
      int64_t n = -1;
      ASSERT_TRUE((*held[i])->ConvertToInt64(n));
      EXPECT_EQ(n, int64_t{i} * 100001);
    }
    while (!held.empty()) held.pop_back();  // last taken, first given back
  }
  EXPECT_EQ(ScratchCount, 0);
  EXPECT_EQ(ScratchPoolSize(), 21);
  // Even an unchanged base rebuilds the pool, which drops the extra slot.
  SetDigitBase(100000);
  EXPECT_EQ(ScratchPoolSize(), 20);
}

TEST_F(TScratchPoolTest, ScratchValuesAreGivenBackWhenAnOperationThrows) {
  // Unwinding destroys b before a, which is the reverse order the pool relies on.
  const auto operation = [] {
    bigint::TScratch a(int64_t{5});
    bigint::TScratch b(*a);
    EXPECT_EQ(ScratchCount, 2);
    throw std::runtime_error("left early");
  };
  EXPECT_THROW(operation(), std::runtime_error);
  EXPECT_EQ(ScratchCount, 0);
}

TEST_F(TScratchPoolTest, ScratchValuesFollowTheirSource) {
  SetDigitBase(1000);
  TInteger old = 0;
  old.Base = 100000;  // held at another base
  old.Assign("-12345678");
  // The slot keeps its own base, so taking a copy converts the value from base 100000 to base
  // 1000.
  bigint::TScratch copy(old);
  EXPECT_EQ((*copy).Base, 1000);
  EXPECT_EQ(copy->fDigits, (std::vector<int64_t>{678, 345, 12}));
  EXPECT_EQ(copy->Sign, -1);

  bigint::TScratch rebased(int64_t{-1234}, 100000);
  EXPECT_EQ(rebased->Base, 100000);
  EXPECT_EQ(rebased->fDigits, std::vector<int64_t>{1234});
}

// ReleaseScratch puts the slot back to DigitBase. Without that, the second value would be stored
// as six one-digit groups.
TEST_F(TScratchPoolTest, GivenBackSlotsReturnToTheDigitBase) {
  { bigint::TScratch rebased(int64_t{7}, 10); }
  bigint::TScratch again(TInteger(123456));  // the same slot: no conversion to base 10
  EXPECT_EQ(again->Base, 100000);
  EXPECT_EQ(again->fDigits, (std::vector<int64_t>{23456, 1}));
}

TEST(TScratchPoolWarning, SetDigitBaseWithScratchInUseWarnsAndResets) {
  TMessageRecorder messages;
  {
    bigint::TScratch left(int64_t{1});
    SetDigitBase(1000);
    EXPECT_EQ(ScratchCount, 0);
    EXPECT_EQ(ScratchPoolSize(), 20);
  }  // the holder's slot belongs to the old pool: nothing is given back twice
  EXPECT_EQ(ScratchCount, 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            "Warning - Base value changed,\rall scratchpad variables have been released");
  // This also restores the default base for later tests, because a plain TEST has no fixture
  // TearDown to do it.
  SetDigitBase(100000);
  EXPECT_EQ(messages.texts.size(), 1u);  // nothing in use: no message
}

}  // namespace
